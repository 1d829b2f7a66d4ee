#pragma once
// Finds faces in a picture and cuts each one out as the small normalised grey image that the
// templates and the recogniser work on.

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

#include <filesystem>
#include <vector>

namespace motor {

class Detector {
public:
    static constexpr int lado = 96; // side of a normalised face, in pixels

    // Throws std::runtime_error when the model cannot be loaded.
    explicit Detector(const std::filesystem::path &modelo);

    // The faces in a grey picture, largest first.
    std::vector<cv::Rect> faces(const cv::Mat &cinza);

    // The face at `r` of a grey picture: its inner part (without hair and background), at
    // lado × lado, with its histogram equalised so lighting weighs little.
    static cv::Mat normaliza(const cv::Mat &cinza, const cv::Rect &r);

private:
    cv::CascadeClassifier classificador_;
};

// The faces of a portrait among `faces` (largest first): those at least half as wide as the
// largest. Smaller ones are people in the background or false hits, not a second person
// posing.
std::vector<cv::Rect> facesDoRetrato(std::vector<cv::Rect> faces);

// The picture as one grey channel.
cv::Mat cinzaDe(const cv::Mat &imagem);

} // namespace motor
