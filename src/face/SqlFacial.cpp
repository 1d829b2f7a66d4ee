/*
 * Builds the statement texts of the face link; callers run them and bind the "?" parameters.
 * FotosAlteradas feeds a sync pass, and GravaTemplate stores the template the engine made for one
 * of its photos.
 */
#include "face/SqlFacial.h"

#include "common/LiteraisSql.h"

namespace sqlFacial {

QString FotosAlteradas(const QDateTime &marca)
{
    // The comparison is strict: rows stamped exactly `marca` are left out, so aposExecucao sets
    // the watermark 1 ms back to get them again.
    const QString condicao = !marca.isValid()
                                 ? QStringLiteral(" and r.imagem is not null  and coalesce(IDENTIFICACAO_FACIAL, '') = 'T' ")
                                 : QStringLiteral(" and MODIFICACAO > ") + SqlData(true, marca);
    // Ascending order lets the watermark advance row by row without passing unsent ones.
    return QStringLiteral("SELECT r.id, r.CODIGO, r.TIPO, r.CODIGODEPENDENTE,  iif(TEMPLATE_FACIAL_CHAR is not null, TEMPLATE_FACIAL_CHAR, "
                          "r.IMAGEM) as IMAGEM,  r.MODIFICACAO, r.tipoimg, r.IDENTIFICACAO_FACIAL, iif(TEMPLATE_FACIAL_CHAR is not null, "
                          "1, 0) as template  FROM FOTOS r  LEFT JOIN FOTOS_TEMPLATE t on t.id = r.id  WHERE (upper(tipoimg) = 'JPG' or "
                          "upper(tipoimg) = 'PNG') and IDENTIFICACAO_FACIAL = 'T'") +
           condicao + QStringLiteral(" order by MODIFICACAO ");
}

QString GravaTemplate(int id)
{
    return QStringLiteral("update OR INSERT INTO FOTOS_TEMPLATE ( ID, TEMPLATE_FACIAL_CHAR) VALUES (") + QString::number(id) +
           QStringLiteral(", ?) ");
}

// Types 200 and 289 fold into 0 and 89: codigo 12, tipo 289, codigodependente 3 give "12/89/3".
QString PessoaDaFoto()
{
    // The id comes from a file another program writes: it is bound, never spelt into the text.
    return QStringLiteral("select codigo || '/' || case  when tipo in ( 0,200) then 0  when tipo in (89,289) then 89  else tipo end || "
                          "'/' || codigodependente,  codigo, tipo, codigodependente  from fotos  where id = ?");
}

QString Titular(int codigo)
{
    return QStringLiteral("Select numerodacota, Nomedotitular from ass001  where numerodacota = ") + QString::number(codigo);
}

} // namespace sqlFacial
