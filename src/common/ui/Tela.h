#pragma once
// Windows on the screen they open on: a window larger than the screen's free area is shrunk
// to it, and a form centred on the screen is centred once it has its final size.

#include <QList>
#include <QRect>

class QWidget;
class QScreen;

namespace tela {

// The screen a window opens on: its parent window's, else its own.
QScreen *TelaDaJanela(const QWidget *janela);
// The free area (without panels and docks) of that screen.
QRect AreaLivre(const QWidget *janela);
// Shrinks the window, never below its minimum size, so that it and its frame fit in the
// free area of its screen. Leaves its place alone.
void CabeNaTela(QWidget *janela);
// CabeNaTela, then centres the window with its frame on its screen's free area.
void CentraNaTela(QWidget *janela);

// Buttons placed for a bar's designed width stay inside it when it is narrower: they move
// left together, keeping `margemDireita` to the bar's right edge, the first of them never left
// of `menorEsquerda`. Wider, they keep their places.
void MantemBotoesNaBarra(QWidget *barra, const QList<QWidget *> &botoes, int margemDireita, int menorEsquerda);

} // namespace tela
