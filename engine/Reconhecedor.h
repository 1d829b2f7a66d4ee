#pragma once
// Tells whose face a normalised face is, among the faces of a face set: local binary pattern
// histograms (OpenCV's contrib face module), each face taught together with its mirror image
// so that a face turned the other way is still the same person.

#include "ConjuntoFaces.h"

#include <opencv2/face.hpp>

#include <optional>
#include <string>
#include <vector>

namespace motor {

struct Identificacao {
    std::string id;
    double similaridade; // 0 (nothing alike) to 100 (the same picture)
};

class Reconhecedor {
public:
    explicit Reconhecedor(const ConjuntoFaces &conjunto);

    // The closest known face and how alike it is; nothing when the set is empty.
    std::optional<Identificacao> maisParecida(const cv::Mat &face) const;

    // The similarity for a histogram distance: 100 at distance 0, halving every
    // `meiaDistancia` (so 50 at that distance, 25 at twice it).
    static double similaridade(double distancia);
    // Chi-square distances between the same person's faces in different pictures run about
    // 50 to 70 at this histogram layout, between different people about 120 and beyond.
    static constexpr double meiaDistancia = 100;

private:
    cv::Ptr<cv::face::LBPHFaceRecognizer> lbph_;
    std::vector<std::string> ids_;
};

} // namespace motor
