#pragma once

#include "slips/engine/BancoClass.h"

namespace zudu::slips {

// Banco do Brasil: the size of the nosso numero follows the length of the agreement (Convenio)
// and the carteira, and the number is printed and coded composed with the agreement.
class TBancoBrasil : public TBancoClass {
public:
    explicit TBancoBrasil(TBanco* AOwner);

    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = {},
                                     const QString& Convenio = {}) override;
    QString CalcularDigitoVerificador(const TTitulo& Titulo) override;
    QString MontarCampoNossoNumero(const TTitulo& Titulo) override;
    QString MontarCampoCodigoCedente(const TTitulo& Titulo) override;
    QString MontarCampoCarteira(const TTitulo& Titulo) override;
    QString MontarCodigoBarras(const TTitulo& Titulo) override;

private:
    struct NossoNumeroComposto {
        QString numero;
        // Six-character agreement, carteira 16 or 18, 17 digits: no agreement, no check digit.
        bool livre;
    };

    // The nosso numero composed with the agreement, as the slip and the records carry it.
    QString FormatarNossoNumero(const TTitulo& Titulo);
    NossoNumeroComposto ComporNossoNumero(const TTitulo& Titulo);
    int TamanhoMaximo(QStringView carteira, QStringView nossoNumero);
    QString DigitoVerificador(const QString& composto);
    QString CampoLivre(const TTitulo& Titulo);
};

} // namespace zudu::slips
