#pragma once
// The statements of the face link, in one place.

#include <QDateTime>
#include <QString>

namespace sqlFacial {

// The photo rows marked for face identification that changed after `marca` (every marked
// row with a photo when `marca` is not valid). Columns: 0 id, 1 CODIGO, 2 TIPO,
// 3 CODIGODEPENDENTE, 4 IMAGEM (the stored template when there is one, else the photo),
// 5 MODIFICACAO, 6 tipoimg, 7 IDENTIFICACAO_FACIAL, 8 template (1 when stored, else 0).
QString FotosAlteradas(const QDateTime &marca);
// Stores the template of photo row `id` from parameter 1.
QString GravaTemplate(int id);
// The person of photo row "?" (parameter 1). Columns: 0 key text, 1 codigo, 2 tipo,
// 3 codigodependente.
QString PessoaDaFoto();
// The member register row of member `codigo`: numerodacota, Nomedotitular.
QString Titular(int codigo);

} // namespace sqlFacial
