/*
 * Supplies frames with their times from two kinds of source, a folder of pictures or an OpenCV
 * capture, and `abre` picks between them. Both count from a clock started when the source is
 * opened; recorded sources compute each frame's time on their own and, if asked, sleep until that
 * moment.
 */
#include "FonteQuadros.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace motor {

namespace {

using Relogio = std::chrono::steady_clock;

double segundosDesde(Relogio::time_point inicio)
{
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

void esperaAte(Relogio::time_point inicio, double segundos)
{
    // The target is counted from the start, not from the last frame, so delays do not add up; a
    // moment already past returns at once.
    std::this_thread::sleep_until(inicio + std::chrono::duration_cast<Relogio::duration>(std::chrono::duration<double>(segundos)));
}

bool ehImagem(const std::filesystem::path &p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char *e : {".jpg", ".jpeg", ".png", ".bmp", ".pgm", ".ppm", ".tif", ".tiff", ".webp"})
        if (ext == e)
            return true;
    return false;
}

class Pasta : public FonteQuadros {
public:
    Pasta(const std::filesystem::path &pasta, const OpcoesFonte &o) : opcoes_(o)
    {
        for (const auto &e : std::filesystem::directory_iterator(pasta))
            if (e.is_regular_file() && ehImagem(e.path()))
                arquivos_.push_back(e.path());
        // Directory iteration has no set order, so the sort is what gives the name order. The list
        // is taken once: pictures added later are not seen.
        std::sort(arquivos_.begin(), arquivos_.end());
        if (arquivos_.empty())
            throw std::runtime_error("nenhuma imagem na pasta " + pasta.string());
    }
    bool proximo(cv::Mat &quadro, double &segundos) override
    {
        for (;;) {
            // `indice_` keeps growing across passes so that time never goes back. With 3 pictures
            // at 10 a second, index 3 ends pass 0, raises the limit to 6, and gives picture 3 % 3
            // = 0 at 0.3 s.
            if (indice_ >= arquivos_.size() * (volta_ + 1)) {
                if (!opcoes_.repete)
                    return false;
                ++volta_;
            }
            const std::filesystem::path &arquivo = arquivos_[indice_ % arquivos_.size()];
            segundos = static_cast<double>(indice_++) / opcoes_.quadrosPorSegundo;
            if (opcoes_.ritmoReal)
                esperaAte(inicio_, segundos);
            quadro = cv::imread(arquivo.string(), cv::IMREAD_COLOR);
            if (!quadro.empty())
                return true;
            // An unreadable picture (still being copied, say) is a frame lost, not the end.
        }
    }

private:
    OpcoesFonte opcoes_;
    std::vector<std::filesystem::path> arquivos_;
    size_t indice_ = 0;
    size_t volta_ = 0;
    Relogio::time_point inicio_ = Relogio::now();
};

class Captura : public FonteQuadros {
public:
    Captura(const std::string &camera, const OpcoesFonte &o) : opcoes_(o)
    {
        // The empty test is needed because all_of is true for an empty string, which std::stoi
        // would then reject with its own exception.
        const bool numero = !camera.empty() && std::all_of(camera.begin(), camera.end(), [](unsigned char c) { return std::isdigit(c); });
        aoVivo_ = numero || camera.rfind("/dev/", 0) == 0;
        if (numero)
            captura_.open(std::stoi(camera));
        else
            captura_.open(camera);
        if (!captura_.isOpened())
            throw std::runtime_error("não foi possível abrir a câmera " + camera);
    }
    bool proximo(cv::Mat &quadro, double &segundos) override
    {
        if (!captura_.read(quadro) || quadro.empty()) {
            // A camera cannot be rewound, so a failed read ends it even when repeating was asked
            // for.
            if (aoVivo_ || !opcoes_.repete)
                return false;
            // The film again from its start; its time goes on from where the last pass ended.
            deslocamento_ = ultimo_;
            captura_.set(cv::CAP_PROP_POS_FRAMES, 0);
            // A second failure right after rewinding ends the source instead of looping on a film
            // that gives no frames.
            if (!captura_.read(quadro) || quadro.empty())
                return false;
        }
        if (aoVivo_) {
            segundos = segundosDesde(inicio_);
            return true;
        }
        // `ultimo_` already includes the offset, so passes add up: after a pass ending at 12.4 s,
        // a frame at 0.4 s of the film gets 12.8 s.
        segundos = deslocamento_ + captura_.get(cv::CAP_PROP_POS_MSEC) / 1000.0;
        ultimo_ = segundos;
        if (opcoes_.ritmoReal)
            esperaAte(inicio_, segundos);
        return true;
    }

private:
    OpcoesFonte opcoes_;
    cv::VideoCapture captura_;
    bool aoVivo_ = false;
    double deslocamento_ = 0;
    double ultimo_ = 0;
    Relogio::time_point inicio_ = Relogio::now();
};

} // namespace

std::unique_ptr<FonteQuadros> FonteQuadros::abre(const std::string &camera, const OpcoesFonte &opcoes)
{
    // Tested first, so a folder whose name is all digits is read as a folder, not as a camera
    // number.
    if (std::filesystem::is_directory(camera))
        return std::make_unique<Pasta>(camera, opcoes);
    return std::make_unique<Captura>(camera, opcoes);
}

} // namespace motor
