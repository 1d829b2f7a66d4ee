/*
 * Reads test photos and turns them into pictures of a fixed size. A frame is made by applying one
 * change to the photo and then fitting the result on a grey background; the side-by-side picture
 * fits both photos first and joins them after. The photos passed in are only read, so one can
 * serve for several frames.
 */
#include "FotosDeTeste.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace fotos_teste {

cv::Mat le(const Foto &f)
{
    return cv::imread(f.caminho, cv::IMREAD_COLOR);
}

const char *nomeDe(Mudanca m)
{
    switch (m) {
    case Mudanca::Nenhuma: return "igual";
    case Mudanca::Espelhada: return "espelhada";
    case Mudanca::Escura: return "escura";
    case Mudanca::Recortada: return "recortada";
    }
    return "?";
}

namespace {
cv::Mat noCentro(const cv::Mat &imagem, cv::Size tamanho)
{
    // The smaller ratio keeps the whole picture inside without distortion: 512 × 512 into 640 ×
    // 480 gives 0.9375, so 480 × 480 with 80 grey columns on each side.
    const double escala = std::min(static_cast<double>(tamanho.width) / imagem.cols, static_cast<double>(tamanho.height) / imagem.rows);
    cv::Mat reduzida;
    cv::resize(imagem, reduzida, cv::Size(), escala, escala, escala < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    cv::Mat fundo(tamanho, CV_8UC3, cv::Scalar(128, 128, 128));
    reduzida.copyTo(fundo(cv::Rect((tamanho.width - reduzida.cols) / 2, (tamanho.height - reduzida.rows) / 2, reduzida.cols, reduzida.rows)));
    return fundo;
}
} // namespace

cv::Mat quadro(const cv::Mat &foto, Mudanca m)
{
    cv::Mat mudada;
    switch (m) {
    case Mudanca::Nenhuma:
        mudada = foto;
        break;
    case Mudanca::Espelhada:
        cv::flip(foto, mudada, 1);
        break;
    case Mudanca::Escura:
        foto.convertTo(mudada, -1, 0.45, 0);
        break;
    // A 640 × 480 photo keeps 454 × 420 from (80, 60).
    case Mudanca::Recortada:
        // A tighter, off-centre cut: an eighth off the left and the top, a sixth off the right.
        mudada = foto(cv::Rect(foto.cols / 8, foto.rows / 8, foto.cols - foto.cols / 8 - foto.cols / 6, foto.rows - foto.rows / 8)).clone();
        break;
    }
    return noCentro(mudada, cv::Size(640, 480));
}

cv::Mat ladoALado(const cv::Mat &a, const cv::Mat &b)
{
    const cv::Mat ea = noCentro(a, cv::Size(640, 640));
    const cv::Mat eb = noCentro(b, cv::Size(640, 640));
    cv::Mat juntas;
    // Joining needs equal heights and types, which the two 640 × 640 squares give.
    cv::hconcat(ea, eb, juntas);
    return juntas;
}

} // namespace fotos_teste
