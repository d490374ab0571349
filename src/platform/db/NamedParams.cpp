/*
 * Turns named parameters into '?' markers in one left-to-right scan that copies everything else
 * unchanged. Quoted text and comments are passed over as whole pieces, so a colon inside them
 * starts no parameter. Each marker written to the text adds its name to the list at the same
 * moment, which keeps the two in step.
 */
#include "platform/db/NamedParams.h"

namespace zudu::db {
namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Copies from `at` through the end of the quoted text that starts there; returns the index after.
qsizetype skipQuoted(const QString& sql, qsizetype at, QChar quote) {
    qsizetype i = at + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            // A doubled quote is part of the text: in 'it''s' the scan steps over both middle
            // quotes and ends at the last.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

qsizetype skipComment(const QString& sql, qsizetype at) {
    if (sql[at + 1] == u'-') {
        const qsizetype end = sql.indexOf(u'\n', at);
        return end < 0 ? sql.size() : end;
    }
    const qsizetype end = sql.indexOf(QStringLiteral("*/"), at + 2);
    return end < 0 ? sql.size() : end + 2;
}

} // namespace

PositionalSql toPositional(const QString& sql) {
    PositionalSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"')
            end = skipQuoted(sql, i, c);
        else if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*'))
            end = skipComment(sql, i);
        else if (c == u':' && isNameChar(next)) {
            end = i + 1;
            while (end < sql.size() && isNameChar(sql[end]))
                ++end;
            // A repeated name is added again: "A=:p1 or B=:P1" gives "A=? or B=?" with names P1,
            // P1.
            out.names << sql.mid(i + 1, end - i - 1).toUpper();
            out.sql += u'?';
            i = end;
            continue;
        }
        out.sql += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

} // namespace zudu::db
