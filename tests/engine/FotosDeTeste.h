#pragma once
// Real face photos that Debian packages ship (the tests copy them; none is kept in the tree),
// and the changed copies of them that stand for a camera's frames.

#include <opencv2/core.hpp>

#include <string>

namespace fotos_teste {

struct Foto {
    const char *nome;
    const char *caminho;
    const char *pacote;
};

inline const Foto astronauta{"astronauta", "/usr/lib/python3/dist-packages/skimage/data/astronaut.png", "python3-skimage"};
inline const Foto hopper{"hopper", "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg", "python-matplotlib-data"};
inline const Foto messi{"messi", "/usr/share/doc/opencv-doc/examples/data/messi5.jpg", "opencv-doc"};
inline const Foto semFace{"frutas", "/usr/share/doc/opencv-doc/examples/data/fruits.jpg", "opencv-doc"};

// The photo, or an empty picture when its package is not installed.
cv::Mat le(const Foto &f);

enum class Mudanca { Nenhuma, Espelhada, Escura, Recortada };
const char *nomeDe(Mudanca m);

// The photo changed as `m` says, placed in a 640 × 480 frame on a grey background.
cv::Mat quadro(const cv::Mat &foto, Mudanca m);
// Two photos side by side in one picture.
cv::Mat ladoALado(const cv::Mat &a, const cv::Mat &b);

} // namespace fotos_teste
