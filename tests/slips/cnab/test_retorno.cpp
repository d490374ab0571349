/*
 * Reads bank return files back into titles, in the 400- and the 240-column layout. retorno400 and
 * retorno240 build a small valid file for the fixture's beneficiary, a test changes some columns,
 * gravar stores the file and LerRetorno parses it into ListadeBoletos. The length of the first
 * line picks the layout, and bank and beneficiary have to match unless LeCedenteRetorno is set.
 * Columns given to em are 1-based, while direct edits of a line count from 0, so replace(76, 3,
 * ...) changes columns 77-79.
 */
#include "platform/text/Cp1252.h"
#include "slips/cnab/CnabFixture.h"

#include <QStringEncoder>

namespace zudu::slips::teste {
namespace {

using LinhaEdit = std::function<void(LinhaFixa&)>;

class Retorno : public CnabFixture {
protected:
    Retorno() {
        boleto.DirArqRetorno = pasta.path();
        boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    }

    // A CNAB 400 return of this beneficiary; each detail is a blank line the test fills.
    static QStringList retorno400(const std::vector<LinhaEdit>& detalhes) {
        QStringList linhas;
        linhas << LinhaFixa(400)
                      .em(1, "02RETORNO01COBRANCA")
                      .em(27, "00000000000000445566")
                      .em(47, "CONSTRUTORA HORIZONTE AZUL")
                      .em(77, "777BANCO TESTE")
                      .em(95, "140126")
                      .em(109, "00321")
                      .em(380, "150126")
                      .em(395, "000001")
                      .str();
        for (const LinhaEdit& editar : detalhes) {
            LinhaFixa detalhe(400);
            // Tax number, branch and account match the fixture's beneficiary, or the reader would
            // refuse the file. The 1 in the first column makes the line a detail. The test's own
            // edits run afterwards and can overwrite these defaults.
            detalhe.em(1, "102").em(4, "11222333000181").em(22, "009").em(26, "1234");
            detalhe.em(30, "98765").em(35, "7");
            editar(detalhe);
            linhas << detalhe.str();
        }
        linhas << LinhaFixa(400).em(1, "9").str();
        return linhas;
    }

    static QStringList retorno240(const std::vector<QString>& segmentos) {
        QStringList linhas;
        // The columns from 33 on follow the remittance header: a 20-digit code, the branch and its
        // digit, then the 14-column account block. The 2 in column 143 marks a return; with 1
        // there the reader refuses the file.
        linhas << LinhaFixa(240)
                      .em(1, "77700000")
                      .em(18, "211222333000181")
                      .em(33, "00000000000001234567012345000000098765X5")
                      .em(73, "CONSTRUTORA HORIZONTE AZUL")
                      .em(143, "214012026")
                      .em(158, "000654")
                      .str();
        linhas << LinhaFixa(240).em(1, "77700011T01").str();
        for (const QString& s : segmentos)
            linhas << s;
        linhas << LinhaFixa(240).em(1, "77700015").str();
        linhas << LinhaFixa(240).em(1, "77799999").str();
        return linhas;
    }

    void gravar(const QByteArray& bytes, const QString& nome = QStringLiteral("retorno.ret")) {
        // WriteOnly empties an existing file, so a later call replaces the previous return. The
        // destructor flushes and closes the file before the reader opens it.
        QFile f(QDir(pasta.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void gravar(const QStringList& linhas) {
        // The Windows code page has one byte per character, so columns and bytes agree even with
        // accents.
        gravar(zudu::text::toCp1252(linhas.join("\r\n") + "\r\n"));
    }

    QString mensagemDeLer(QIODevice* stream = nullptr) {
        return mensagemDeErro([&] { boleto.LerRetorno(stream); });
    }

    QString caminho() const { return QDir(pasta.path()).filePath("retorno.ret"); }
};

Currency valor(const char* texto) {
    return *Currency::parse(QString::fromLatin1(texto));
}

TEST_F(Retorno, Cnab400DetailFillsEveryField) {
    gravar(retorno400({
        [](LinhaFixa& l) {
            // Neighbouring fields are written as one string. Amounts are 13 digits in cents: at
            // column 153, 0000000150050 is 1500.50, and bank 237 follows directly. The 52 digits
            // at 215 split into 0.12, 5.00, 7.00 and 1510.00.
            l.em(38, "SEU-NUMERO-1")
                .em(71, "0000000123")
                .em(109, "06200126DOC-000001")
                .em(147, "1002260000000150050237")
                .em(169, "4321")
                .em(176, "00000000003500000000000100")
                .em(215, "0000000000012000000000050000000000007000000000151000")
                .em(267, "00000000002500000000000025")
                .em(296, "210126");
        },
        [](LinhaFixa& l) { l.em(71, "0000000124").em(109, "03"); },
        // Two-digit years fall in 1976-2075, the fifty years around the clock's 2026.
        [](LinhaFixa& l) { l.em(71, "0000000125").em(109, "19").em(147, "010176").em(295, "A"); },
        [](LinhaFixa& l) {
            // Motive codes are two characters wide: 12, a blank pair that is skipped, then 34.
            l.em(71, "0000000126").em(109, "03").em(147, "311275").em(319, "12  34");
        },
        [](LinhaFixa& l) { l.em(1, "4"); }, // not a detail
    }));
    boleto.LerRetorno();

    EXPECT_EQ(boleto.LayoutRemessa, TLayoutRemessa::c400);
    EXPECT_EQ(boleto.DataArquivo, QDate(2026, 1, 14));
    EXPECT_EQ(boleto.NumeroArquivo, 321);
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2026, 1, 15));
    EXPECT_EQ(boleto.Cedente.TipoInscricao, TPessoaCedente::pJuridica);
    // Five lines lie between header and trailer, but the one that starts with 4 adds no title.
    ASSERT_EQ(boleto.ListadeBoletos.Count(), 4);

    const TTitulo& t = boleto.ListadeBoletos[0];
    EXPECT_EQ(t.Carteira(), "009");
    EXPECT_EQ(t.SeuNumero, padRight(u"SEU-NUMERO-1", 25));
    EXPECT_EQ(t.NossoNumero(), "0000000123");
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, TTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2026, 1, 20));
    EXPECT_EQ(t.NumeroDocumento, "DOC-000001");
    EXPECT_EQ(t.Vencimento(), QDate(2026, 2, 10));
    EXPECT_EQ(t.ValorDocumento(), valor("1500.50"));
    EXPECT_EQ(t.Liquidacao.Banco, 237);
    EXPECT_EQ(t.Liquidacao.Agencia, "4321");
    EXPECT_TRUE(t.Liquidacao.Origem.isEmpty());
    EXPECT_EQ(t.ValorDespesaCobranca, valor("3.50"));
    EXPECT_EQ(t.ValorOutrasDespesas, valor("1.00"));
    EXPECT_EQ(t.ValorIOF, valor("0.12"));
    EXPECT_EQ(t.ValorAbatimento, valor("5.00"));
    EXPECT_EQ(t.ValorDesconto, valor("7.00"));
    // One amount in the file, the last of the four at column 215, fills both ValorRecebido and
    // ValorPago.
    EXPECT_EQ(t.ValorRecebido, valor("1510.00"));
    EXPECT_EQ(t.ValorPago, valor("1510.00"));
    EXPECT_EQ(t.ValorMoraJuros, valor("2.50"));
    EXPECT_EQ(t.ValorOutrosCreditos, valor("0.25"));
    EXPECT_EQ(t.DataCredito, QDate(2026, 1, 21));
    // Occurrence 06 always names its first motive, even a blank one.
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{"00"});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{"00-toRetornoLiquidado"});

    const TTitulo& semMotivo = boleto.ListadeBoletos[1];
    EXPECT_EQ(semMotivo.MotivoRejeicaoComando, QStringList{"00"});
    // A blank first motive gives code 00 for occurrence 03 as well, but with this fixed text
    // instead of the 00-toRetornoLiquidado form seen for 06.
    EXPECT_EQ(semMotivo.DescricaoMotivoRejeicaoComando, QStringList{"Sem Motivo"});
    // Blank columns give -1 for the bank, an invalid date and a zero amount, and none of them is
    // an error.
    EXPECT_EQ(semMotivo.Liquidacao.Banco, -1);
    EXPECT_FALSE(semMotivo.Vencimento().isValid());
    EXPECT_TRUE(semMotivo.ValorRecebido.isZero());

    const TTitulo& protesto = boleto.ListadeBoletos[2];
    EXPECT_EQ(protesto.Vencimento(), QDate(1976, 1, 1));
    EXPECT_EQ(boleto.ListadeBoletos[3].Vencimento(), QDate(2075, 12, 31));
    // Occurrence 19 takes its motive from the single character in column 295, not from the pairs
    // at 319.
    EXPECT_EQ(protesto.MotivoRejeicaoComando, QStringList{"A"});
    EXPECT_EQ(protesto.DescricaoMotivoRejeicaoComando, QStringList{"A - Aceito"});

    const TTitulo& motivos = boleto.ListadeBoletos[3];
    EXPECT_EQ(motivos.MotivoRejeicaoComando, (QStringList{"12", "34"}));
    EXPECT_EQ(motivos.DescricaoMotivoRejeicaoComando,
              (QStringList{"12-toRetornoRegistroRecusado", "34-toRetornoRegistroRecusado"}));
}

TEST_F(Retorno, Cnab240SegmentsFillTheirTitle) {
    // Amounts have 15 digits in this layout, still in cents: column 18 starts 2.50, 7.00 and 5.00,
    // and column 63 starts 0.12 and 1510.00. Years have four digits, so no century has to be
    // chosen.
    const QString u = LinhaFixa(240)
                          .em(1, "77700013000  U")
                          .em(18, "000000000000250000000000000700000000000000500")
                          .em(63, "000000000000012000000000151000")
                          .em(108, "000000000000100000000000000025")
                          .em(138, "2001202621012026")
                          .str();
    // The string at column 58 is 2 for the title characteristic, 15 characters of document number,
    // the date 10022026 and 15 digits for 1500.50. At 214 the blank pairs and the 00 are skipped,
    // which leaves motives 03 and 17.
    const QString t = LinhaFixa(240)
                          .em(1, "77700013000  T 06")
                          .em(39, "009")
                          .em(46, "0000000123")
                          .em(58, "2DOC-240-000000110022026000000000150050")
                          .em(106, "SEU-240")
                          .em(199, "000000000000350")
                          .em(214, "03    0017  ")
                          .str();
    const QString tSemU = LinhaFixa(240)
                              .em(1, "77700013000  T 02")
                              .em(46, "0000000124")
                              .em(58, "9")
                              .em(74, "00000000")
                              .str();
    // A U completes the T before it. The first U has none yet, the second belongs to the first T,
    // and the last T stays without one.
    gravar(retorno240({u, t, u, tSemU}));
    boleto.LerRetorno();

    EXPECT_EQ(boleto.LayoutRemessa, TLayoutRemessa::c240);
    EXPECT_EQ(boleto.DataArquivo, QDate(2026, 1, 14));
    EXPECT_EQ(boleto.NumeroArquivo, 654);
    // The U before the first T belongs to no title.
    ASSERT_EQ(boleto.ListadeBoletos.Count(), 2);

    const TTitulo& titulo = boleto.ListadeBoletos[0];
    EXPECT_EQ(titulo.OcorrenciaOriginal.Tipo, TTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(titulo.Carteira(), "009");
    EXPECT_EQ(titulo.NossoNumero(), "0000000123");
    EXPECT_EQ(titulo.CaracTitulo, TCaracTitulo::tcVinculada);
    EXPECT_EQ(titulo.NumeroDocumento, "DOC-240-0000001");
    EXPECT_EQ(titulo.Vencimento(), QDate(2026, 2, 10));
    EXPECT_EQ(titulo.ValorDocumento(), valor("1500.50"));
    EXPECT_EQ(titulo.SeuNumero, padRight(u"SEU-240", 25));
    EXPECT_EQ(titulo.ValorDespesaCobranca, valor("3.50"));
    EXPECT_EQ(titulo.MotivoRejeicaoComando, (QStringList{"03", "17"}));
    EXPECT_EQ(titulo.DescricaoMotivoRejeicaoComando,
              (QStringList{"03-toRetornoLiquidado", "17-toRetornoLiquidado"}));
    EXPECT_EQ(titulo.ValorMoraJuros, valor("2.50"));
    EXPECT_EQ(titulo.ValorDesconto, valor("7.00"));
    EXPECT_EQ(titulo.ValorAbatimento, valor("5.00"));
    EXPECT_EQ(titulo.ValorIOF, valor("0.12"));
    EXPECT_EQ(titulo.ValorRecebido, valor("1510.00"));
    EXPECT_EQ(titulo.ValorOutrasDespesas, valor("1.00"));
    EXPECT_EQ(titulo.ValorOutrosCreditos, valor("0.25"));
    EXPECT_EQ(titulo.DataOcorrencia, QDate(2026, 1, 20));
    EXPECT_EQ(titulo.DataCredito, QDate(2026, 1, 21));

    const TTitulo& semU = boleto.ListadeBoletos[1];
    EXPECT_EQ(semU.OcorrenciaOriginal.Tipo, TTipoOcorrencia::toRetornoRegistroConfirmado);
    // A 9 in column 58 gives tcSimples and a date of zeros is invalid. Blank motives add nothing
    // here, unlike the 00 of the 400-column layout.
    EXPECT_EQ(semU.CaracTitulo, TCaracTitulo::tcSimples);
    EXPECT_FALSE(semU.Vencimento().isValid());
    EXPECT_TRUE(semU.ValorRecebido.isZero());
    EXPECT_TRUE(semU.MotivoRejeicaoComando.isEmpty());
}

TEST_F(Retorno, Cnab240AcceptsACpfZeroFilledToTheCnpjWidth) {
    boleto.Cedente.TipoInscricao = TPessoaCedente::pFisica;
    boleto.Cedente.setCNPJCPF("123.456.789-09");
    QStringList linhas = retorno240({});
    // Index 17 is column 18: type 1, then the 11 digits of the CPF behind three zeros. They have
    // to match the punctuated number set above.
    linhas[0].replace(17, 15, "100012345678909");
    gravar(linhas);
    EXPECT_EQ(mensagemDeLer(), "");
}

TEST_F(Retorno, RefusalsNameTheirReason) {
    const QString vazio = QStringLiteral("O Arquivo de Retorno:\r\n") + caminho() +
                          "\r\nestá vazio.\r\n Não há dados para processar";
    struct Caso {
        const char* nome;
        std::function<QStringList()> linhas;
        QString mensagem;
    };
    const Caso casos[] = {
        {"other bank",
         [] {
             QStringList l = retorno400({});
             l[0].replace(76, 3, "341");
             return l;
         },
         "Arquivo de retorno de banco diferente do Cedente"},
        {"correspondent bank reaches the layout's own check",
         [] {
             QStringList l = retorno400({});
             l[0].replace(76, 3, "778");
             return l;
         },
         "retorno.retnão é um arquivo de retorno do BANCO TESTE"},
        {"first line of 239 characters",
         [] {
             // The layout is recognised by line length, so a line of 239 fits neither 240 nor 400.
             QStringList l = retorno240({});
             l[0].chop(1);
             return l;
         },
         caminho() + "\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400"},
        {"a CNAB 400 remittance",
         [] {
             QStringList l = retorno400({});
             l[0].replace(0, 9, "01REMESSA");
             return l;
         },
         caminho() + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400"},
        {"a CNAB 240 remittance",
         [] {
             QStringList l = retorno240({});
             l[0][142] = u'1';
             return l;
         },
         caminho() + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240"},
        {"another beneficiary code",
         [] {
             QStringList l = retorno400({});
             l[0].replace(26, 20, QString(20, u'9'));
             return l;
         },
         "Código da Empresa do arquivo inválido"},
        {"another branch", [] { return retorno400({[](LinhaFixa& l) { l.em(26, "9999"); }}); },
         "Agencia: 9999 \\ Conta: 98765 do arquivo não correspondem aos dados do Cedente!"},
        {"another CNPJ",
         [] {
             QStringList l = retorno240({});
             l[0].replace(18, 14, "99888777000166");
             return l;
         },
         "CNPJ\\CPF: 99888777000166 do arquivo não corresponde aos dados do Cedente!"},
        {"a motive code that is no number",
         [] { return retorno400({[](LinhaFixa& l) { l.em(109, "03").em(319, "X1"); }}); },
         "Linha 2 do arquivo de retorno: 'X1' não é um número válido"},
        {"a title characteristic that is no digit",
         [] { return retorno240({LinhaFixa(240).em(1, "77700013000  T 06").str()}); },
         "Linha 3 do arquivo de retorno: ' ' não é um número válido"},
    };
    for (const Caso& caso : casos) {
        gravar(caso.linhas());
        EXPECT_EQ(mensagemDeLer(), caso.mensagem) << caso.nome;
    }
    gravar(QByteArray());
    EXPECT_EQ(mensagemDeLer(), vazio);
    gravar(QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(mensagemDeLer(), vazio);
}

TEST_F(Retorno, MissingNameFileOrBankType) {
    boleto.NomeArqRetorno.clear();
    EXPECT_EQ(mensagemDeLer(), "NomeArqRetorno deve ser informado.");
    boleto.NomeArqRetorno = "nao-existe.ret";
    EXPECT_EQ(mensagemDeLer(),
              "Arquivo não encontrado:\r\n" + QDir(pasta.path()).filePath("nao-existe.ret"));

    QBuffer stream;
    // The leading CR LF makes the first line empty, which fits neither length. The message starts
    // without a path, and the missing file configured above does not matter, because the data
    // comes from the stream.
    stream.setData("\r\n" + zudu::text::toCp1252(retorno400({}).join("\r\n")));
    stream.open(QIODevice::ReadOnly);
    stream.seek(5); // read from its start, wherever it stands
    EXPECT_EQ(mensagemDeLer(&stream),
              "\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400");

    // With this switch the bank type is set from the file instead of being compared, so 999 fails
    // as an unknown bank and not as a different one.
    boleto.LeCedenteRetorno = true;
    boleto.NomeArqRetorno = "retorno.ret";
    QStringList l = retorno400({});
    l[0].replace(76, 3, "999");
    gravar(l);
    EXPECT_EQ(mensagemDeLer(),
              "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999");
}

TEST_F(Retorno, LineEndsAndByteOrderMarks) {
    const QStringList linhas = retorno400({
        [](LinhaFixa& l) { l.em(38, "AÇÃO-1").em(71, "0000000123"); },
        [](LinhaFixa& l) { l.em(38, "AÇÃO-2").em(71, "0000000124"); },
    });
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // Two of the five files, LF and UTF-16, end without a break after the trailer and must read
    // like the others. The encoder writes no byte order mark by default, so the UTF-16 entry puts
    // it in front itself.
    const struct {
        const char* nome;
        QByteArray bytes;
    } arquivos[] = {
        {"CR LF", zudu::text::toCp1252(linhas.join("\r\n") + "\r\n")},
        {"LF", zudu::text::toCp1252(linhas.join("\n"))},
        {"CR", zudu::text::toCp1252(linhas.join("\r") + "\r")},
        {"UTF-8 mark", "\xEF\xBB\xBF" + linhas.join("\r\n").toUtf8() + "\r\n"},
        {"UTF-16 mark", "\xFF\xFE" + QByteArray(utf16(linhas.join("\n")))},
    };
    for (const auto& arquivo : arquivos) {
        gravar(arquivo.bytes);
        EXPECT_EQ(mensagemDeLer(), "") << arquivo.nome;
        // The count stays at 2 on later turns because a read replaces the titles of the previous
        // one.
        ASSERT_EQ(boleto.ListadeBoletos.Count(), 2) << arquivo.nome;
        EXPECT_EQ(boleto.ListadeBoletos[1].SeuNumero.trimmed(), "AÇÃO-2") << arquivo.nome;
    }
}

TEST_F(Retorno, ShortLongAndGarbledDetailsReadAsBlank) {
    QStringList linhas = retorno400({
        [](LinhaFixa& l) { l.em(71, "0000000123").em(109, "06").em(153, "0000000150050"); },
        [](LinhaFixa& l) { l.em(71, "0000000124").em(109, "06").em(153, "00000001500"); },
        [](LinhaFixa& l) {
            // The last literal is split because \x02 followed directly by 4 would be taken as one
            // longer hex escape.
            l.em(71, "0000000125")
                .em(109, "\x01\x7f")
                .em(153, "12\x02"
                         "4");
        },
    });
    // Index 0 is the header, so this lengthens the second detail, and the line below shortens the
    // third.
    linhas[2] += QString(300, u'9'); // too long: the extra characters are not read
    linhas[3].truncate(160);         // cut inside the document value
    gravar(linhas);
    EXPECT_EQ(mensagemDeLer(), "");
    ASSERT_EQ(boleto.ListadeBoletos.Count(), 3);
    EXPECT_EQ(boleto.ListadeBoletos[0].ValorDocumento(), valor("1500.50"));
    // Eleven digits and two blanks in the 13-column field are 1500 cents; the blanks do not shift
    // the value.
    EXPECT_EQ(boleto.ListadeBoletos[1].ValorDocumento(), valor("15.00"));
    EXPECT_TRUE(boleto.ListadeBoletos[1].ValorRecebido.isZero());
    EXPECT_FALSE(boleto.ListadeBoletos[1].DataCredito.isValid());
    // An amount with a control character in it reads as zero, and an unreadable occurrence becomes
    // toRetornoOutrasOcorrencias. Neither stops the file, whereas a motive code such as X1 does.
    EXPECT_TRUE(boleto.ListadeBoletos[2].ValorDocumento().isZero());
    EXPECT_EQ(boleto.ListadeBoletos[2].OcorrenciaOriginal.Tipo,
              TTipoOcorrencia::toRetornoOutrasOcorrencias);
}

TEST_F(Retorno, BeneficiaryCheckByAccountOrByCode) {
    const QString recusa = "Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do "
                           "Cedente!";
    // By account, the branch is compared as text and the account has to match the end of the
    // beneficiary's: 8765 fits 98765, the longer 0098765 does not. By code, both are compared as
    // numbers, so 000445566 equals 445566, while 12x4 is no number and is refused.
    const struct {
        QString agencia, conta;
        bool porCodigo;
        QString mensagem;
    } casos[] = {
        {"1234", "98765", false, ""},
        {"1234", "8765", false, ""}, // the rightmost digits of the account
        {"1234", "0098765", false, recusa.arg("1234", "0098765")},
        {"01234", "98765", false, recusa.arg("01234", "98765")},
        {"9999", "", false, ""},          // no account, nothing to compare
        {"01234", "000445566", true, ""}, // branch and code compared as numbers
        {"1234", "445567", true, recusa.arg("1234", "445567")},
        {"12x4", "445566", true, recusa.arg("12x4", "445566")},
    };
    for (const auto& c : casos) {
        // A refusal arrives as an exception, so the inner check completes only on acceptance,
        // where the result must be true. The empty third argument gives no tax number to compare.
        EXPECT_EQ(mensagemDeErro([&] {
                      EXPECT_TRUE(
                          boleto.Banco.ValidarDadosRetorno(c.agencia, c.conta, {}, c.porCodigo));
                  }),
                  c.mensagem)
            << c.agencia.toStdString() << " " << c.conta.toStdString();
    }
    boleto.LeCedenteRetorno = true;
    EXPECT_TRUE(boleto.Banco.ValidarDadosRetorno("9", "9", "9", true));
}

TEST_F(Retorno, LeCedenteRetornoTakesTheBeneficiaryFromTheFile) {
    boleto.LeCedenteRetorno = true;
    // Neither this code nor the branch below matches the file, so the read succeeds only because
    // it takes over the file's values.
    boleto.Cedente.CodigoCedente = "1";
    boleto.Cedente.setAgencia("9");
    gravar(retorno400({[](LinhaFixa& l) { l.em(71, "0000000123"); }}));
    EXPECT_EQ(mensagemDeLer(), "");
    const TCedente& c = boleto.Cedente;
    // Code and name come from the header; tax number, branch and account come from the detail. The
    // code keeps its leading zeros, and the tax number gains its punctuation.
    EXPECT_EQ(c.CodigoCedente, "00000000000000445566");
    EXPECT_EQ(c.Nome, "CONSTRUTORA HORIZONTE AZUL");
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
    EXPECT_EQ(c.Agencia(), "1234");
    // The test's detail has no branch digit, since the account starts right after the branch, and
    // the field ends up as 0.
    EXPECT_EQ(c.AgenciaDigito, "0");
    EXPECT_EQ(c.Conta(), "98765");
    EXPECT_EQ(c.ContaDigito, "7");
    EXPECT_EQ(boleto.ListadeBoletos.Count(), 1);
}

} // namespace
} // namespace zudu::slips::teste
