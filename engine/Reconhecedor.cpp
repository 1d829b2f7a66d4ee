/*
 * Trains a recogniser once from the whole face set, then answers each query with the nearest
 * face's identifier and a similarity. A changed set needs a new object.
 */
#include "Reconhecedor.h"

#include <cmath>

namespace motor {

Reconhecedor::Reconhecedor(const ConjuntoFaces &conjunto)
{
    std::vector<cv::Mat> faces;
    std::vector<int> rotulos;
    for (const auto &[id, face] : conjunto.faces()) {
        // The label is the identifier's position in `ids_`, which is how a prediction is turned
        // back into a name.
        const int rotulo = static_cast<int>(ids_.size());
        ids_.push_back(id);
        cv::Mat espelho;
        cv::flip(face, espelho, 1);
        faces.push_back(face);
        faces.push_back(espelho);
        rotulos.insert(rotulos.end(), {rotulo, rotulo});
    }
    // Training on no faces is an error in OpenCV; `lbph_` stays null and `maisParecida` gives
    // nothing.
    if (faces.empty())
        return;
    lbph_ = cv::face::LBPHFaceRecognizer::create(1, 8, 8, 8);
    lbph_->train(faces, rotulos);
}

std::optional<Identificacao> Reconhecedor::maisParecida(const cv::Mat &face) const
{
    if (!lbph_)
        return std::nullopt;
    int rotulo = -1;
    double distancia = 0;
    lbph_->predict(face, rotulo, distancia);
    if (rotulo < 0 || rotulo >= static_cast<int>(ids_.size()))
        return std::nullopt;
    return Identificacao{ids_[static_cast<size_t>(rotulo)], similaridade(distancia)};
}

double Reconhecedor::similaridade(double distancia)
{
    // For example, distance 60 gives about 66, and distance 120 about 44.
    return 100.0 * std::exp2(-distancia / meiaDistancia);
}

} // namespace motor
