#pragma once

#include "platform/db/Currency.h"
#include "slips/engine/CalcDigito.h"

#include <QDate>
#include <QString>
#include <QStringView>

// The 44-digit barcode and the typeable line of the Brazilian bank collection standard,
// independent of any bank: each bank layout supplies only its 25-digit free field. The check
// digits run on the layout's own calculator, which keeps the setting of the last one.
namespace zudu::slips {

// Days since 3 July 2000 plus 1000, restarting at 1000 every 9000 days (the first restart fell
// on 22 February 2025); "0000" for no date and where the factor would fall to zero or below.
QString fatorVencimento(QDate vencimento);

// Modulo 11 with weights 2 to 9 from the right over the 43 characters without the digit; the
// remainders that would give the digit 0 (0 and 1) give "1".
QString digitoCodigoBarras(TCalcDigito& modulo, const QString& semDigito);

// Bank number, "9", the due-date factor, the value in cents and the free field, with the
// general check digit placed after the fourth character. A negative value is refused.
QString montarCodigoBarras(TCalcDigito& modulo, int numeroBanco, QDate vencimento,
                           zudu::db::Currency valor, QStringView campoLivre);

// The five groups of the line, 54 characters:
// "AAAAA.AAAAD BBBBB.BBBBBD CCCCC.CCCCCD G FFFFVVVVVVVVVV", each D the modulo-10 digit of its
// field (weights 2, 1, 2, 1 ... from the right, products above 9 by their digits). The
// calculator stays in that setting.
QString montarLinhaDigitavel(TCalcDigito& modulo, QStringView codigoBarras);

} // namespace zudu::slips
