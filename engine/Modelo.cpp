/*
 * Converts a normalised face to template bytes and back. Both directions insist on the detector's
 * face size, so a decoded face always has the shape the encoder accepts.
 */
#include "Modelo.h"

#include "Detector.h"

#include <stdexcept>

namespace motor {

namespace {
// Its length of 8 is built into the offsets 8 to 11 in `decodificaModelo` and the 12 in
// ConjuntoFaces.cpp; they must change together.
const std::string assinatura = "FACEMIN1";
}

std::string codificaModelo(const cv::Mat &face)
{
    CV_Assert(face.type() == CV_8UC1 && face.cols == Detector::lado && face.rows == Detector::lado);
    std::string dados = assinatura;
    for (const int n : {face.cols, face.rows}) {
        // Low byte first: 96 becomes 0x60, 0x00.
        dados.push_back(static_cast<char>(n & 0xff));
        dados.push_back(static_cast<char>((n >> 8) & 0xff));
    }
    for (int y = 0; y < face.rows; ++y)
        dados.append(face.ptr<char>(y), static_cast<size_t>(face.cols));
    return dados;
}

cv::Mat decodificaModelo(const std::string &dados)
{
    const size_t cabecalho = assinatura.size() + 4;
    if (dados.size() < cabecalho || dados.compare(0, assinatura.size(), assinatura) != 0)
        throw std::runtime_error("não é um modelo facial");
    // Plain char may be signed, and a byte of 128 or more would then spoil the sizes.
    const auto u = [&](size_t i) { return static_cast<unsigned char>(dados[i]); };
    const int largura = u(8) | (u(9) << 8);
    const int altura = u(10) | (u(11) << 8);
    // The length must match exactly, 12 + 96 × 96 = 9228 bytes, so the row copies below stay
    // inside `dados`.
    if (largura != Detector::lado || altura != Detector::lado || dados.size() != cabecalho + static_cast<size_t>(largura) * altura)
        throw std::runtime_error("modelo facial de tamanho inválido");
    cv::Mat face(altura, largura, CV_8UC1);
    for (int y = 0; y < altura; ++y)
        std::copy_n(dados.data() + cabecalho + static_cast<size_t>(y) * largura, largura, face.ptr<char>(y));
    return face;
}

} // namespace motor
