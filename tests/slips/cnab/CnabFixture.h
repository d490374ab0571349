#pragma once

#include "platform/text/Cp1252.h"
#include "slips/cnab/BancoCnabTeste.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace zudu::slips::teste {

struct Campo {
    int de;
    int ate;
    QString valor;
};

// Every field of a position table, each mismatch named by its positions.
inline void esperarCampos(const QString& linha, const std::vector<Campo>& tabela) {
    for (const Campo& c : tabela)
        EXPECT_EQ(field(linha, c.de, c.ate), c.valor) << "positions " << c.de << "-" << c.ate;
}

// The engine with the test layout, a beneficiary, and the clock at 15/01/2026 09:08:07.
class CnabFixture : public ::testing::Test {
protected:
    CnabFixture() {
        boleto.setRelogio(relogio);
        layout = &boleto.Banco.InstalarBancoClass<TBancoCnabTeste>();
        prepararCedente(boleto.Cedente);
        boleto.DirArqRemessa = pasta.path();
    }

    TTitulo& titulo(const QString& nossoNumero, const char* valor, QDate vencimento,
                    const QString& sacado) {
        TTitulo& t = boleto.CriarTituloNaLista();
        t.setNossoNumero(nossoNumero);
        t.setValorDocumento(*Currency::parse(QString::fromLatin1(valor)));
        t.setVencimento(vencimento);
        t.Sacado.NomeSacado = sacado;
        return t;
    }

    QByteArray lerArquivo(const QString& caminho) {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        return f.readAll();
    }

    // The lines of a remittance, after checking that every one has the record size and ends in
    // CR LF, the last one too.
    static QStringList linhasDoArquivo(const QByteArray& bytes, int tamanho) {
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList linhas = zudu::text::fromCp1252(bytes).split(QStringLiteral("\r\n"));
        linhas.removeLast();
        for (const QString& l : linhas) {
            EXPECT_FALSE(l.contains(u'\r') || l.contains(u'\n'));
            EXPECT_EQ(l.size(), tamanho);
        }
        return linhas;
    }

    QStringList arquivoDaPasta() {
        return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
    }

    RelogioFixo relogio{QDateTime(QDate(2026, 1, 15), QTime(9, 8, 7))};
    QTemporaryDir pasta;
    TBoleto boleto;
    TBancoCnabTeste* layout = nullptr;
};

} // namespace zudu::slips::teste
