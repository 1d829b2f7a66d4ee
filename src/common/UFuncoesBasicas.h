#pragma once
// Settings file, scrambler, value and SQL-literal routines.
#include "common/ConfiguracaoIni.h"
#include "common/Embaralhador.h"
#include "common/LiteraisSql.h"
