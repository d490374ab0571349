/*
 * Checks that INI lookups ignore case and that edits leave the rest of the file as it was,
 * including its encoding and line ends. Expected results are mostly compared as raw bytes, since a
 * comparison of decoded values would not notice a changed line end or code page. Edits to the
 * fixture are made in memory and saved to a temporary folder, so the fixture itself stays
 * unchanged between tests.
 */
#include "platform/text/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zudu::text::IniFile;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison with the expected bytes.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kWindowsFile = QStringLiteral(ZUDU_FIXTURES_DIR "/ini/windows.ini");

} // namespace

TEST(IniFile, ReadsAWindowsFileWithoutCaseAndWithItsCodePage) {
    IniFile ini;
    ASSERT_TRUE(ini.load(kWindowsFile));
    EXPECT_EQ(ini.value(u"conexao_zeos", u"DATABASE"),
              QStringLiteral("SERVIDOR:C:\\Vyk\\Dados\\DADOS.FDB"));
    EXPECT_EQ(ini.value(u"Conexao_ZEOS", u"user"), QStringLiteral("SYSDBA"));
    // The file holds this value in double quotes, which reading removes.
    EXPECT_EQ(ini.value(u"Conexao_ZEOS", u"Password"), QStringLiteral("masterkey"));
    // The first of two sections that differ only in case is the one read.
    EXPECT_EQ(ini.value(u"Impressora", u"caminho_relatorio"),
              QStringLiteral("C:\\Vyk\\Relatórios\\"));
    EXPECT_EQ(ini.value(u"IMPRESSORA", u"faltando", QStringLiteral("padrão")),
              QStringLiteral("padrão"));
    EXPECT_TRUE(ini.value(u"SERVIDOR", u"Database").isEmpty());
    // The names come back with the file's own capitals, although the section was asked for in
    // lower case.
    EXPECT_EQ(ini.keys(u"conexao_zeos"),
              QStringList({QStringLiteral("Database"), QStringLiteral("User"),
                           QStringLiteral("Password")}));
}

// Covers three edits: changing an existing key, adding a key to an existing section, and adding a
// section. The expected bytes are the raw fixture with just those places replaced.
TEST(IniFile, WritingKeepsEveryOtherByteOfAWindowsFile) {
    IniFile ini;
    ASSERT_TRUE(ini.load(kWindowsFile));
    ini.setValue(u"CONEXAO_ZEOS", u"database", QStringLiteral("/dados/Relação.fdb"));
    ini.setValue(u"Conexao_ZEOS", u"Porta", QStringLiteral("3050"));
    // Written as it is, this value would break the line and start a second [Conexao_ZEOS] section.
    // Each of the two line-break characters becomes a space, which keeps the value on one line.
    ini.setValue(u"Seguranca", u"Chave", QStringLiteral("linha1\r\n[Conexao_ZEOS]"));

    QByteArray expected = readFile(kWindowsFile);
    // The key was set as "database" but the line keeps the spelling "Database", and the accents
    // are written as single Windows-1252 bytes.
    expected.replace("Database=SERVIDOR:C:\\Vyk\\Dados\\DADOS.FDB",
                     "Database=/dados/Rela\xe7\xe3o.fdb");
    expected.replace("Password=\"masterkey\"\r\n", "Password=\"masterkey\"\r\nPorta=3050\r\n");
    expected.append("[Seguranca]\r\nChave=linha1  [Conexao_ZEOS]\r\n");
    EXPECT_EQ(ini.toBytes(), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("Data.ini");
    ASSERT_TRUE(ini.save(path));
    IniFile again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.value(u"conexao_zeos", u"database"), QStringLiteral("/dados/Relação.fdb"));
    EXPECT_EQ(again.value(u"seguranca", u"chave"), QStringLiteral("linha1  [Conexao_ZEOS]"));
    // The bracketed text inside the Chave value must not be counted as a section.
    EXPECT_EQ(again.sections().size(), 4);
}

TEST(IniFile, EncodingAndLineEndsFollowTheFile) {
    // UTF-8 with BOM and LF stays so.
    IniFile utf8 = IniFile::fromBytes("\xEF\xBB\xBF[A]\nk=S\xC3\xA3o\n");
    EXPECT_EQ(utf8.value(u"a", u"K"), QStringLiteral("São"));
    utf8.setValue(u"A", u"j", QStringLiteral("Ω"));
    EXPECT_EQ(utf8.toBytes(), QByteArray("\xEF\xBB\xBF[A]\nk=S\xC3\xA3o\nj=\xCE\xA9\n"));

    // A Windows-1252 file turns UTF-8 only when a value is outside its code page.
    IniFile ansi = IniFile::fromBytes("[A]\r\nk=S\xE3o\r\n");
    ansi.setValue(u"A", u"e", QStringLiteral("€"));
    EXPECT_EQ(ansi.toBytes(), QByteArray("[A]\r\nk=S\xE3o\r\ne=\x80\r\n"));
    ansi.setValue(u"A", u"j", QStringLiteral("Ω"));
    // Read back instead of compared byte by byte: what matters is that the values set earlier,
    // "São" and "€", survive the change of encoding along with the new one.
    const IniFile reread = IniFile::fromBytes(ansi.toBytes());
    EXPECT_EQ(reread.value(u"A", u"k"), QStringLiteral("São"));
    EXPECT_EQ(reread.value(u"A", u"e"), QStringLiteral("€"));
    EXPECT_EQ(reread.value(u"A", u"j"), QStringLiteral("Ω"));

    // A new key goes before the blank lines that end its section.
    IniFile spaced = IniFile::fromBytes("[A]\nx=1\n\n[B]\ny=2\n");
    spaced.setValue(u"a", u"z", QStringLiteral("3"));
    EXPECT_EQ(spaced.toBytes(), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n"));
}

TEST(IniFile, MissingFileIsEmptyAndFailuresAreReported) {
    QTemporaryDir dir;
    IniFile ini;
    EXPECT_TRUE(ini.load(dir.filePath("nada.ini")));
    EXPECT_TRUE(ini.sections().isEmpty());

    QString error;
    EXPECT_FALSE(ini.load(dir.path(), &error)); // a folder is not readable as a file
    EXPECT_FALSE(error.isEmpty());

    // The output checked below holds this key alone, so the failed load must leave nothing behind
    // in the object.
    ini.setValue(u"A", u"k", QStringLiteral("v"));
    error.clear();
    // The folder "sem" does not exist, and save must report that rather than create it.
    EXPECT_FALSE(ini.save(dir.filePath("sem/pasta.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(ini.save(dir.filePath("novo.ini")));
    // With no file to follow, line ends are CRLF and there is no BOM.
    EXPECT_EQ(readFile(dir.filePath("novo.ini")), QByteArray("[A]\r\nk=v\r\n"));
}
