#pragma once
// The face template of the ".min" files: the normalised face itself, so that a template read
// back ("get") is worth the photo it came from. Layout: "FACEMIN1", width and height as two
// little-endian 16-bit numbers, then width × height grey bytes, row by row.

#include <opencv2/core.hpp>

#include <string>

namespace motor {

std::string codificaModelo(const cv::Mat &face);
// The face held in `dados`; throws std::runtime_error when they are no template of the
// normalised size.
cv::Mat decodificaModelo(const std::string &dados);

} // namespace motor
