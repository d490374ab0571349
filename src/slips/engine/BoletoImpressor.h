#pragma once

#include "slips/engine/Tipos.h"

namespace zudu::slips {

class TBoleto;

// The slip output the engine hands its titles to (printer, preview, PDF). The engine and the
// output know each other; destroying either side unlinks the other.
class TBoletoImpressorClass {
public:
    TBoletoImpressorClass() = default;
    virtual ~TBoletoImpressorClass();
    TBoletoImpressorClass(const TBoletoImpressorClass&) = delete;
    TBoletoImpressorClass& operator=(const TBoletoImpressorClass&) = delete;

    TBoleto* Boleto() const { return boleto_; }
    // Also makes this the engine's Impressor (and unlinks an engine linked before).
    void setBoleto(TBoleto* valor);

    TBolLayOut LayOut = TBolLayOut::lPadrao;
    // -1 prints the whole list, an index that one title.
    int IndiceImprimirIndividual = -1;

    // The checks every output makes first: an engine linked and titles in its list.
    virtual void Imprimir();
    virtual void GerarPDF() = 0;

private:
    friend class TBoleto;
    TBoleto* boleto_ = nullptr;
};

} // namespace zudu::slips
