// "Voz do painel" of the board's administrative menu: the setting written, and the open display told.

#include "board/UVozPainel.h"
#include "common/ui/Dialogos.h"
#include "display/UPainelPublico.h"
#include "support/DatabaseTest.h"
#include "support/QuadroDeTeste.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;

namespace {

// Runs each test once per Backend, every time on a QuadroDeTeste of its own held in t. The modal
// executor is installed apart from t, so resetting t does not undo it and TearDown clears it
// explicitly.
class VozPainel : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        t = std::make_unique<QuadroDeTeste>(GetParam());
    }
    void TearDown() override
    {
        // Runs even when an ASSERT leaves the test early or SetUp skips. In the skipped case t is
        // still null, and resetting a null unique_ptr does nothing.
        dialogos::instalaExecutorModal({});
        t.reset();
    }
    std::unique_ptr<QuadroDeTeste> t;
};

TEST_P(VozPainel, TheBoardsVoiceDialogWritesTheSettingAndTellsTheOpenDisplay)
{
    t->abre();
    t->seleciona(10);
    t->quadro->PainelPublico1->trigger();
    TFrmPainelPublico *aberto = t->quadro->PainelPublicoAberto();
    ASSERT_NE(aberto, nullptr);
    // Must be called before the menu action is triggered, since the executor answers the dialog
    // while trigger() runs. The inner lambda copies its values because it outlives this call.
    auto responde = [](bool ligada, int volume, bool confirma) {
        dialogos::instalaExecutorModal([=](QDialog *dialogo) {
            auto *v = qobject_cast<TFrmVozPainel *>(dialogo);
            EXPECT_NE(v, nullptr);
            // EXPECT_NE does not stop the lambda, so this return keeps a dialog of another type
            // from being dereferenced as null.
            if (!v)
                return int(QDialog::Rejected);
            v->chkFala->setChecked(ligada);
            v->edtVolume->setValue(volume);
            (confirma ? v->btnOk : v->btnCancela)->click();
            return v->result();
        });
    };
    responde(false, 40, true);
    t->quadro->VozPainel1->trigger();
    EXPECT_FALSE(falaChamada::LeAjuste().ligada);
    EXPECT_EQ(falaChamada::LeAjuste().volume, 40);
    // The display was opened before the change, so the new values here show that an open one is
    // updated too.
    EXPECT_FALSE(aberto->Fala().Ajustes().ligada);
    EXPECT_EQ(aberto->Fala().Ajustes().volume, 40);
    // Cancelled: nothing changes.
    responde(true, 90, false);
    t->quadro->VozPainel1->trigger();
    dialogos::instalaExecutorModal({});
    // The cancelled answer differs from the stored values in both fields, so a leaked write would
    // show.
    EXPECT_FALSE(falaChamada::LeAjuste().ligada);
    EXPECT_EQ(aberto->Fala().Ajustes().volume, 40);
}

INSTANTIATE_TEST_SUITE_P(Backends, VozPainel, ::testing::Values(Backend::Embedded, Backend::Server),
                         testing_support::backendParamName);

} // namespace
