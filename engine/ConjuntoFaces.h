#pragma once
// The engine's face set: every identifier it knows with its face, kept between runs in
// "conjunto_faces.dat" in its folder. The file is replaced whole on each change, so a watch
// running beside a command always reads either the old set or the new one.
// Layout: one record per face, "<identifier>\n" followed by its template (Modelo.h).

#include <opencv2/core.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace motor {

class ConjuntoFaces {
public:
    // The set stored in `pasta` (empty when it has no file yet). Throws std::runtime_error
    // when the file is damaged.
    static ConjuntoFaces carrega(const std::filesystem::path &pasta);
    void grava(const std::filesystem::path &pasta) const;

    void inclui(const std::string &id, const cv::Mat &face) { faces_[id] = face; }
    bool remove(const std::string &id) { return faces_.erase(id) > 0; }
    const std::map<std::string, cv::Mat> &faces() const { return faces_; }

    static std::filesystem::path arquivo(const std::filesystem::path &pasta) { return pasta / "conjunto_faces.dat"; }

private:
    std::map<std::string, cv::Mat> faces_;
};

} // namespace motor
