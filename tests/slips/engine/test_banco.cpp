#include "slips/engine/Boleto.h"
#include "slips/support/BancoTeste.h"

#include <gtest/gtest.h>
