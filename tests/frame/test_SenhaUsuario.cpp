/*
 * Checks how passwords are stored, how a user is identified from name and password, and how failed
 * tries are slowed down. The hash tests work on text alone, after setting a fresh encipherment
 * key. The LogonRule tests go through the USUARIO rows, including old enciphered values that
 * become hashes at the first successful log-on. The last test drives ControleTentativas with a
 * clock of its own, so no real time passes.
 */
#include "UsuariosTeste.h"

#include <gtest/gtest.h>

using namespace zudu;

namespace {

TEST(PasswordHash, HoldsNeitherTheTypedTextNorAnythingDecipherable) {
    DefineChaveCriptografia(GeraChaveCriptografia());
    const QString primeiro = GeraHashSenha("ABC12");
    const QString segundo = GeraHashSenha("ABC12");
    EXPECT_TRUE(primeiro.startsWith("PBKDF2-SHA256$" + QString::number(kCustoHashSenha) + "$"));
    EXPECT_NE(primeiro, segundo); // a salt of its own each time
    for (const QString& hash : {primeiro, segundo}) {
        EXPECT_FALSE(hash.contains("ABC12"));
        QString decifrado;
        try {
            // Deciphering a hash may throw or return some text. Either is accepted, as long as the
            // password does not come out; decifrado stays empty after an exception.
            decifrado = CriptografaTexto("D", hash);
        } catch (const std::exception&) {
        }
        EXPECT_NE(decifrado, "ABC12");
        EXPECT_EQ(ConfereSenha("ABC12", hash), ConferenciaSenha::Certa);
        EXPECT_EQ(ConfereSenha("ABC13", hash), ConferenciaSenha::Errada);
        EXPECT_EQ(ConfereSenha("abc12", hash), ConferenciaSenha::Errada);
    }
}

TEST(PasswordHash, StoredValuesThatAreNotAValidHashNeverMatch) {
    DefineChaveCriptografia(GeraChaveCriptografia());
    const QString sal = QByteArray(16, 's').toHex();
    // A fixed salt and a cost of 1000 make a known, quick hash to damage below. The salt is given
    // as raw bytes but stands in the text as hex, hence sal.
    const QString hash = GeraHashSenha("SOL", QByteArray(16, 's'), 1000);
    // Fields are split at "$" and counted from 0: name, cost, salt, value. Section 3 is therefore
    // the derived value.
    const QString valor = hash.section('$', 3);
    // Each text breaks one thing: nothing stored, a bare prefix, a cost of 0, a huge cost, no
    // salt, a shortened value, an extra field, and two texts without the hash form, one of them
    // the password itself.
    for (const QString& armazenada :
         {QString(), QString("PBKDF2-SHA256$"), "PBKDF2-SHA256$0$" + sal + "$" + valor,
          "PBKDF2-SHA256$999999999$" + sal + "$" + valor, "PBKDF2-SHA256$1000$$" + valor,
          "PBKDF2-SHA256$1000$" + sal + "$" + valor.left(62),
          "PBKDF2-SHA256$1000$" + sal + "$" + valor + "$00", QString("ZZZZ"), QString("SOL")}) {
        EXPECT_EQ(ConfereSenha("SOL", armazenada), ConferenciaSenha::Errada)
            << armazenada.toStdString();
    }
    EXPECT_EQ(ConfereSenha("SOL", hash), ConferenciaSenha::Certa);
    // The cost travels with the value: a row hashed at another cost still matches.
    EXPECT_NE(hash.section('$', 1, 1), QString::number(kCustoHashSenha));
}

// A match on an enciphered value has its own result, so that the caller can tell that the row
// still has to be rewritten as a hash.
TEST(PasswordHash, OldEncipheredValueIsRecognisedAsOld) {
    DefineChaveCriptografia(GeraChaveCriptografia());
    const QString antiga = CriptografaTexto("C", "LUA");
    EXPECT_EQ(ConfereSenha("LUA", antiga), ConferenciaSenha::CertaFormaAntiga);
    EXPECT_EQ(ConfereSenha("LUZ", antiga), ConferenciaSenha::Errada);
    EXPECT_FALSE(SenhaEmHash(antiga));
}

using LogonRule = test::UsuariosTest;

TEST_F(LogonRule, IdentifiesOnlyAnActiveUserByTheChosenNameAndHisPassword) {
    const int maria = criaUsuario("MARIA", "SOL", true);
    const int jose = criaUsuario("JOSE", "SOL");
    criaUsuario("PEDRO", "LUA", false, false);
    struct Caso {
        QString nome, senha;
        int esperado; // 0: refused
    };
    // MARIA and JOSE share a password, so the name must decide between them. PEDRO gives his right
    // password and is refused for being inactive; "sol" is refused because case counts at this
    // level.
    for (const Caso& c :
         {Caso{"MARIA", "SOL", maria}, Caso{"JOSE", "SOL", jose}, Caso{"JOSE", "LUA", 0},
          Caso{"PEDRO", "LUA", 0}, Caso{"NINGUEM", "SOL", 0}, Caso{"", "SOL", 0},
          Caso{"MARIA", "SO", 0}, Caso{"MARIA", "sol", 0}}) {
        const auto usuario = IdentificaUsuario(conexao, c.nome, c.senha);
        EXPECT_EQ(usuario ? usuario->codigo : 0, c.esperado)
            << c.nome.toStdString() << "/" << c.senha.toStdString();
    }
    const auto usuario = IdentificaUsuario(conexao, "MARIA", "SOL");
    ASSERT_TRUE(usuario);
    EXPECT_EQ(usuario->nome, "MARIA");
    EXPECT_TRUE(usuario->administrador);
    EXPECT_FALSE(IdentificaUsuario(conexao, "JOSE", "SOL")->administrador);
}

TEST_F(LogonRule, TwoNamesAloneSharingAPasswordEachKeepTheirOwn) {
    // Names are not unique: the first active row of that name whose password matches decides.
    criaUsuario("ANA", "AAA", false, false);
    // The inactive ANA created first has the same password and is passed over, so the expected
    // code is that of the second row.
    const int segunda = criaUsuario("ANA", "AAA");
    const int terceira = criaUsuario("ANA", "BBB");
    EXPECT_EQ(IdentificaUsuario(conexao, "ANA", "AAA")->codigo, segunda);
    EXPECT_EQ(IdentificaUsuario(conexao, "ANA", "BBB")->codigo, terceira);
}

TEST_F(LogonRule, ShortPasswordIsRefusedWithoutReadingTheDatabase) {
    // This connection is not opened, so reading through it throws. Two characters are refused
    // without an exception, while three get as far as the query.
    db::Connection fechada;
    EXPECT_FALSE(IdentificaUsuario(fechada, "MARIA", "SO"));
    EXPECT_THROW(IdentificaUsuario(fechada, "MARIA", "SOL"), std::exception);
}

TEST_F(LogonRule, OldEncipheredRowLogsOnOnceAndIsThenAHash) {
    const int codigo = criaUsuarioArmazenado("MARIA", CriptografaTexto("C", "SOL"));
    EXPECT_FALSE(IdentificaUsuario(conexao, "MARIA", "LUA"));
    EXPECT_FALSE(SenhaEmHash(senhaGravada(codigo))); // a wrong try changes nothing
    ASSERT_TRUE(IdentificaUsuario(conexao, "MARIA", "SOL"));
    const QString gravada = senhaGravada(codigo);
    EXPECT_TRUE(SenhaEmHash(gravada));
    EXPECT_EQ(ConfereSenha("SOL", gravada), ConferenciaSenha::Certa);
    ASSERT_TRUE(IdentificaUsuario(conexao, "MARIA", "SOL"));
    // The second log-on leaves the stored text as it is. Hashing again would take a new salt and
    // change it.
    EXPECT_EQ(senhaGravada(codigo), gravada);
}

TEST_F(LogonRule, UndecipherableRowIsRefusedLikeAWrongPassword) {
    // The stored text is neither a hash nor hexadecimal, so deciphering has nothing to work on.
    // The result must be a refusal and not an exception.
    criaUsuarioArmazenado("MARIA", "XYZ-NAO-HEXA");
    EXPECT_FALSE(IdentificaUsuario(conexao, "MARIA", "XYZ"));
}

TEST_F(LogonRule, FirstPasswordOnlyForAUserThatHasNone) {
    EXPECT_EQ(UsuariosSemSenha(conexao), QStringList{"ADMINISTRADOR"});
    EXPECT_FALSE(IdentificaUsuario(conexao, "ADMINISTRADOR", "")); // empty is no password
    // The length must be 3 to 5: two characters and six are both refused, and the user still has
    // no password for the valid call after them.
    EXPECT_FALSE(DefinePrimeiraSenha(conexao, "ADMINISTRADOR", "AB"));
    EXPECT_FALSE(DefinePrimeiraSenha(conexao, "ADMINISTRADOR", "ABCDEF"));
    const auto admin = DefinePrimeiraSenha(conexao, "ADMINISTRADOR", "ABC");
    ASSERT_TRUE(admin);
    EXPECT_TRUE(admin->administrador);
    EXPECT_TRUE(SenhaEmHash(senhaGravada(admin->codigo)));
    EXPECT_TRUE(UsuariosSemSenha(conexao).isEmpty());
    // Once set, nobody sets it again through this door.
    EXPECT_FALSE(DefinePrimeiraSenha(conexao, "ADMINISTRADOR", "XYZ"));
    EXPECT_EQ(IdentificaUsuario(conexao, "ADMINISTRADOR", "ABC")->codigo, admin->codigo);
    const int clerk = criaUsuario("JOSE", "SOL");
    EXPECT_FALSE(DefinePrimeiraSenha(conexao, "JOSE", "XYZ"));
    EXPECT_TRUE(IdentificaUsuario(conexao, "JOSE", "SOL"));
    EXPECT_EQ(clerk, IdentificaUsuario(conexao, "JOSE", "SOL")->codigo);
}

TEST(FailedAttempts, FromTheFifthInARowTheNextTryWaits) {
    qint64 agora = 100;
    ControleTentativas controle;
    // The lambda reads agora by reference, so adding to the variable moves the clock. Times are in
    // milliseconds: a wait that starts at 100 ends at 5100, and at 4100 there are 1000 left.
    controle.Relogio = [&agora] { return agora; };
    for (int i = 0; i < 4; ++i)
        controle.RegistraFalha();
    EXPECT_EQ(controle.EsperaRestante(), 0);
    controle.RegistraFalha();
    EXPECT_EQ(controle.EsperaRestante(), 5000);
    agora += 4000;
    EXPECT_EQ(controle.EsperaRestante(), 1000);
    EXPECT_EQ(MensagemEsperaTentativas(1000),
              "Muitas tentativas incorretas. Aguarde 1 segundos e tente novamente.");
    agora += 1000;
    EXPECT_EQ(controle.EsperaRestante(), 0);
    controle.RegistraFalha(); // still in a row: waits again
    EXPECT_EQ(controle.EsperaRestante(), 5000);
    // A success sets the count back to zero, so the single failure after it causes no wait.
    controle.RegistraSucesso();
    EXPECT_EQ(controle.EsperaRestante(), 0);
    controle.RegistraFalha();
    EXPECT_EQ(controle.EsperaRestante(), 0);
}

} // namespace
