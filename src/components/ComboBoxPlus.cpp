/*
 * Ties each item of an editable drop-down to a code and an extra text held in two vectors that run
 * parallel to the items. AddDataset refills all three from a query, one AddItems call per row. The
 * lookups start from the text in the box, not from the current index, so typed and chosen entries
 * are treated alike. Losing the focus runs the check that turns a typed code into its item or
 * clears an entry it rejects.
 */
#include "components/ComboBoxPlus.h"

#include "common/ui/Dialogos.h"
#include "common/Erros.h"
#include "common/LiteraisSql.h"
#include "data/UDMLegadoD7.h"

#include <QFocusEvent>
#include <QLineEdit>

TComboBoxPlus::TComboBoxPlus(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void TComboBoxPlus::AddItems(const QString &Texto, int Codigo, const QString &CampoExtra)
{
    addItem(Texto);
    // Resizing to count() keeps both vectors in step with the items, even if some were added
    // without a code.
    Codigos.resize(count());
    Extras.resize(count());
    Codigos[count() - 1] = Codigo;
    Extras[count() - 1] = SqlAspas(CampoExtra);
}

void TComboBoxPlus::AddDataset(TFDQueryLegado &datasource, int ordemNome, int OrdemCodigo,
                               const TComboBoxPlusExtras &ordemExtra, bool MostraLinhaemBranco)
{
    clear();
    Codigos.clear();
    Extras.clear();
    if (MostraLinhaemBranco)
        AddItems(QString(), 0, QString());
    datasource.Close();
    datasource.Open();
    while (!datasource.Eof()) {
        QString extra;
        if (!ordemExtra.isEmpty()) {
            // Walking the positions in ascending order fixes the order of the fields, which a QSet
            // does not give; positions above 255 are ignored.
            for (int posicao = 0; posicao <= 255; ++posicao) {
                if (!ordemExtra.contains(posicao))
                    continue;
                if (!extra.isEmpty())
                    extra += SeparadorExtra;
                const QString valor = datasource.Fields(posicao).AsString();
                // The space keeps an empty field's place: if the first field added nothing, the
                // next would get no separator and become field 1. RetornaExtra trims it away
                // again.
                extra += valor.isEmpty() ? QStringLiteral(" ") : valor;
            }
        }
        AddItems(datasource.Fields(ordemNome).AsString(), datasource.Fields(OrdemCodigo).AsInteger(), extra);
        datasource.Next();
    }
    limpaSelecao();
}

void TComboBoxPlus::limpaSelecao()
{
    setCurrentIndex(-1);
    setEditText(QString());
}

// Ignores case, and among items with equal texts the first one wins.
int TComboBoxPlus::indiceDoTexto() const
{
    const QString texto = currentText();
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(texto, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TComboBoxPlus::Posiciona(int Codigo)
{
    limpaSelecao();
    for (int i = 0; i < count() && i < Codigos.size(); ++i) {
        if (Codigos[i] == Codigo) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

QString TComboBoxPlus::RetornaExtra(int Indice) const
{
    const int item = currentText().trimmed().isEmpty() ? -1 : indiceDoTexto();
    QString s = (item >= 0 && item < Extras.size()) ? Extras[item] : QString();
    QString resultado;
    // Indice counts from 1. With 'A|á|B' stored, pass 1 skips the opening quote and yields A, pass
    // 2 drops the closing quote and yields B, and pass 3 finds nothing left and yields an empty
    // text.
    for (int passo = 1; passo <= Indice; ++passo) {
        const qsizetype separador = s.indexOf(SeparadorExtra);
        const qsizetype p = separador < 0 ? s.size() : separador + 1; // 1-based position
        if (passo == 1)
            resultado = s.mid(1, std::max<qsizetype>(0, p - 2)).trimmed();
        else
            resultado = s.mid(0, std::max<qsizetype>(0, p - 1)).trimmed();
        s = separador < 0 ? QString() : s.mid(separador + SeparadorExtra.size());
    }
    return resultado;
}

bool TComboBoxPlus::Posiciona_Extra(int Indice, const QString &Pesquisa)
{
    for (int i = 0; i < count(); ++i) {
        // RetornaExtra reads the item named by the box's text, so each candidate has to be
        // selected first; the selection, and its change signals, move during the search.
        setCurrentIndex(i);
        if (RetornaExtra(Indice) == Pesquisa)
            return true;
    }
    limpaSelecao();
    return false;
}

// Blank text gives 0, even with an empty list; text that matches no item gives -1.
int TComboBoxPlus::RetornaCodigo() const
{
    if (currentText().trimmed().isEmpty())
        return 0;
    if (count() == 0)
        return -1;
    const int item = indiceDoTexto();
    return item < 0 || item >= Codigos.size() ? -1 : Codigos[item];
}

bool TComboBoxPlus::VerificaSaidaCombo()
{
    const QString t = currentText().trimmed();
    // A number is looked up as a code even when tb_ListaObrigatoria is off, and a hit replaces it
    // with the item's text.
    if (SoNumeros(t)) {
        bool cabe = false;
        const int codigo = t.toInt(&cabe);
        if (!cabe)
            throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(t));
        if (Posiciona(codigo))
            return true;
        limpaSelecao();
        if (tb_MostraMsgErro)
            dialogos::MostraMensagem(QStringLiteral("Não foi encontrado o código : ") + t);
        if (focusPolicy() & Qt::TabFocus && isEnabled())
            setFocus();
        return false;
    }
    if (tb_ListaObrigatoria && !t.isEmpty() && indiceDoTexto() < 0) {
        if (tb_MostraMsgErro)
            dialogos::MostraMensagem(QStringLiteral("Este campo deve respeitar a lista previamente definida ou cadastrada."));
        limpaSelecao();
        setFocus();
        return false;
    }
    return true;
}

void TComboBoxPlus::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Leaving the field for the drop-down list itself is not leaving it.
    if (event->reason() != Qt::PopupFocusReason)
        VerificaSaidaCombo();
}
