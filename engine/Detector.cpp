#include "Detector.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <stdexcept>

namespace motor {

namespace {
// Pictures are searched at most this large (their longer side, in pixels): a face in a
// 640 × 480 frame or a member's photo stays well above the detector's window, and the search
// costs a quarter of a full-size one.
constexpr int ladoBusca = 400;
} // namespace

Detector::Detector(const std::filesystem::path &modelo)
{
    if (!std::filesystem::exists(modelo) || !classificador_.load(modelo.string()))
        throw std::runtime_error("não foi possível carregar o detector de faces " + modelo.string());
}

cv::Mat cinzaDe(const cv::Mat &imagem)
{
    if (imagem.channels() == 1)
        return imagem;
    cv::Mat cinza;
    cv::cvtColor(imagem, cinza, imagem.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return cinza;
}

std::vector<cv::Rect> Detector::faces(const cv::Mat &cinza)
{
    const double escala = std::min(1.0, static_cast<double>(ladoBusca) / std::max(cinza.cols, cinza.rows));
    cv::Mat busca;
    if (escala < 1.0)
        cv::resize(cinza, busca, cv::Size(), escala, escala, cv::INTER_AREA);
    else
        busca = cinza;
    cv::equalizeHist(busca, busca);
    const int minimo = std::max(24, std::min(busca.cols, busca.rows) / 10);
    std::vector<cv::Rect> achadas;
    classificador_.detectMultiScale(busca, achadas, 1.1, 5, 0, cv::Size(minimo, minimo));
    std::vector<cv::Rect> faces;
    for (const cv::Rect &a : achadas)
        faces.emplace_back(cvRound(a.x / escala), cvRound(a.y / escala), cvRound(a.width / escala), cvRound(a.height / escala));
    std::sort(faces.begin(), faces.end(), [](const cv::Rect &a, const cv::Rect &b) { return a.area() > b.area(); });
    for (cv::Rect &f : faces)
        f &= cv::Rect(0, 0, cinza.cols, cinza.rows);
    return faces;
}

std::vector<cv::Rect> facesDoRetrato(std::vector<cv::Rect> faces)
{
    if (!faces.empty()) {
        const int largura = faces.front().width;
        faces.erase(std::remove_if(faces.begin(), faces.end(), [&](const cv::Rect &f) { return f.width * 2 < largura; }), faces.end());
    }
    return faces;
}

cv::Mat Detector::normaliza(const cv::Mat &cinza, const cv::Rect &r)
{
    // The detector's box holds some forehead, hair and background at its sides; the part
    // that identifies a person is the middle of it.
    const cv::Rect interior(r.x + r.width / 8, r.y + r.height / 8, r.width * 3 / 4, r.height * 7 / 8);
    const cv::Rect dentro = interior & cv::Rect(0, 0, cinza.cols, cinza.rows);
    cv::Mat face;
    cv::resize(cinza(dentro), face, cv::Size(lado, lado), 0, 0, cv::INTER_AREA);
    cv::equalizeHist(face, face);
    return face;
}

} // namespace motor
