#pragma once
// The program's random numbers and clock, both replaceable in tests.

#include <QDateTime>
#include <functional>

namespace aleatorio {

// Seeds the generator from the clock (what the program does before a draw or a scramble).
void semeiaPeloRelogio();
// A uniform integer from 0 to limite - 1 (limite >= 1).
int inteiro(int limite);

// Test seam: the next numbers come from this function (given the limit); an empty
// function returns to the real generator.
void substitui(std::function<int(int)> fonte);

} // namespace aleatorio

namespace relogio {

QDateTime agora();
// Test seam: a fixed clock; an invalid QDateTime returns to the real one.
void fixa(const QDateTime &instante);

} // namespace relogio
