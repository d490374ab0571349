#pragma once

#include "slips/engine/BancoClass.h"
#include "slips/engine/RecordText.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <exception>

namespace zudu::slips {

// One fixed-width record built field after field in position order. Every field is fitted to
// its width (a longer value keeps its leftmost characters), so a record always has the size
// the fields add up to.
class RegistroCnab {
public:
    explicit RegistroCnab(int tamanho) { texto_.reserve(tamanho); }

    // Right-aligned, "0" on the left.
    RegistroCnab& numero(std::int64_t valor, int largura) {
        return add(zeroFilled(valor, largura));
    }
    RegistroCnab& numero(QStringView valor, int largura) {
        return add(padLeft(valor, largura, u'0'));
    }
    // Left-aligned, blanks on the right.
    RegistroCnab& texto(QStringView valor, int largura) { return add(padRight(valor, largura)); }
    // Right-aligned, blanks on the left.
    RegistroCnab& textoDireita(QStringView valor, int largura) {
        return add(padLeft(valor, largura));
    }
    RegistroCnab& literal(QStringView valor) { return add(valor); }
    RegistroCnab& brancos(int largura) { return add(blanks(largura)); }
    RegistroCnab& zeros(int largura) { return add(QString(largura, u'0')); }
    RegistroCnab& data(QDate valor, QStringView formato) { return add(dateText(valor, formato)); }

    const QString& str() const { return texto_; }

private:
    RegistroCnab& add(QStringView parte) {
        texto_ += parte;
        return *this;
    }

    QString texto_;
};

// Puts the CNAB 240 batch counters of a layout back to 0 when the scope ends: always, or only
// when it ends by an exception.
class ZerarContadoresLote {
public:
    enum Quando { sempre, seFalhar };
    ZerarContadoresLote(TBancoClass& banco, Quando quando)
        : banco_(banco), quando_(quando), excecoes_(std::uncaught_exceptions()) {}
    ~ZerarContadoresLote() {
        if (quando_ == seFalhar && std::uncaught_exceptions() == excecoes_)
            return;
        banco_.setQtdRegsLote(0);
        banco_.setQtdRegsCobranca(0);
        banco_.setVlrRegsCobranca({});
    }
    ZerarContadoresLote(const ZerarContadoresLote&) = delete;
    ZerarContadoresLote& operator=(const ZerarContadoresLote&) = delete;

private:
    TBancoClass& banco_;
    Quando quando_;
    int excecoes_;
};

} // namespace zudu::slips
