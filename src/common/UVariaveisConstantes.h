#pragma once
// Basic services: colours, message panel and dialogs, debug log and system helpers.
#include "common/Cores.h"
#include "common/Dialogos.h"
#include "common/LogDebug.h"
#include "common/PainelMensagem.h"
#include "common/PintaLinhaGrade.h"
#include "common/Sistema.h"
