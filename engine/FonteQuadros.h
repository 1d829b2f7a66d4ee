#pragma once
// Where watch mode takes its frames: a camera (a device path such as "/dev/video0" or its
// number), a video file, or a folder of pictures taken in name order. Each frame comes with
// its time in seconds since the start: the wall clock for a camera, the film's own time for a
// video, and frame number ÷ frame rate for a folder, so a recorded scene is judged as it
// happened however fast it is read.

#include <opencv2/core.hpp>

#include <memory>
#include <string>

namespace motor {

struct OpcoesFonte {
    double quadrosPorSegundo = 10; // a folder's frame rate
    bool ritmoReal = false;        // a folder or video is read no faster than its own time
    bool repete = false;           // a folder or video starts again at its end (its time goes on)
};

class FonteQuadros {
public:
    virtual ~FonteQuadros() = default;
    // The next frame and its time; false at the end (or when the camera stops giving frames).
    virtual bool proximo(cv::Mat &quadro, double &segundos) = 0;

    // Throws std::runtime_error when the source cannot be opened or holds no picture.
    static std::unique_ptr<FonteQuadros> abre(const std::string &camera, const OpcoesFonte &opcoes);
};

} // namespace motor
