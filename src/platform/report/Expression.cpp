/*
 * Parses the text of a report expression into a tree of constant nodes and evaluates that tree
 * against an EvalContext. The Lexer hands out one token at a time and the Parser, a recursive
 * descent with one token of lookahead, builds the nodes. Unknown functions and wrong argument
 * counts are rejected while parsing; wrong operand types and division by zero appear during
 * evaluation. The Evaluator asks the context for fields, names and aggregates, and leaves the
 * operators to free functions that addValues, divideValues and compareValues also expose, so code
 * outside follows the same rules.
 */
#include "platform/report/Expression.h"

#include "platform/report/Format.h"
#include "platform/report/ReportError.h"

#include <QHash>
#include <cmath>
#include <functional>
#include <vector>

namespace zudu::report {

// The parser stores word operators in lower case and function names in upper case, because the
// evaluator compares them exactly; plain names keep their typed case. A Field has its dataset in
// text and its column in field. Children are shared and constant, so a subtree can serve as an
// Expression of its own without a copy.
struct Expression::Node {
    enum class Kind { Literal, Field, Name, Unary, Binary, Call };
    Kind kind;
    QString text;  // operator, name, function or dataset
    QString field; // for Field
    Value literal;
    std::vector<std::shared_ptr<const Node>> args;
};

using Node = Expression::Node;
using NodePtr = std::shared_ptr<const Node>;

namespace {

// Being noreturn, it lets functions such as quoted() and primary() end in a failure without a
// return value.
[[noreturn]] void fail(const QString& message) {
    throw ReportError(message);
}

struct Token {
    enum class Kind { End, Number, String, QuotedName, Ident, Op };
    Kind kind = Kind::End;
    QString text;
    Value number;
};

// Keeps a reference to the text, which must outlive the lexer.
class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    Token next() {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
        Token t;
        if (pos_ >= s_.size())
            return t;
        const QChar c = s_[pos_];
        if (c.isDigit())
            return number();
        if (c == '\'')
            return quoted('\'', Token::Kind::String);
        if (c == '"')
            return quoted('"', Token::Kind::QuotedName);
        if (c.isLetter() || c == '_')
            return ident();
        static const QStringList twoChar = {"<>", "<=", ">="};
        const QString two = s_.mid(pos_, 2);
        t.kind = Token::Kind::Op;
        // The two-character operators are tried first, otherwise "<=" would be read as "<"
        // followed by "=".
        t.text = twoChar.contains(two) ? two : QString(c);
        if (!twoChar.contains(two) && !QStringLiteral("+-*/=<>(),.").contains(c))
            fail(QStringLiteral("Caractere inesperado '%1' na expressão: %2").arg(c).arg(s_));
        pos_ += t.text.size();
        return t;
    }

private:
    Token number() {
        const int start = pos_;
        while (pos_ < s_.size() && s_[pos_].isDigit())
            ++pos_;
        // A point belongs to the number only when a digit follows it. "2.50" becomes a double and
        // "2" a 64-bit integer, and this choice decides later whether arithmetic stays exact.
        // Signs are left to the parser.
        bool fraction = pos_ + 1 < s_.size() && s_[pos_] == '.' && s_[pos_ + 1].isDigit();
        if (fraction) {
            ++pos_;
            while (pos_ < s_.size() && s_[pos_].isDigit())
                ++pos_;
        }
        Token t{Token::Kind::Number, s_.mid(start, pos_ - start), {}};
        t.number = fraction ? Value(t.text.toDouble()) : Value(std::int64_t(t.text.toLongLong()));
        return t;
    }

    // A doubled quote stands for one quote character: 'a''b' gives a'b. The loop starts by
    // stepping over the opening quote and leaves the position just after the closing one.
    Token quoted(QChar quote, Token::Kind kind) {
        Token t{kind, {}, {}};
        for (++pos_; pos_ < s_.size(); ++pos_) {
            if (s_[pos_] == quote) {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == quote) {
                    t.text += quote;
                    ++pos_;
                    continue;
                }
                ++pos_;
                return t;
            }
            t.text += s_[pos_];
        }
        fail(QStringLiteral("Texto sem aspas de fechamento na expressão: %1").arg(s_));
    }

    Token ident() {
        const int start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == '_'))
            ++pos_;
        // One # may end an identifier and stays part of its text.
        if (pos_ < s_.size() && s_[pos_] == '#')
            ++pos_;
        return {Token::Kind::Ident, s_.mid(start, pos_ - start), {}};
    }

    const QString& s_;
    int pos_ = 0;
};

// Function name (upper case) to its arity range.
const QHash<QString, std::pair<int, int>>& functions() {
    // A function added here also needs its own branch in the Evaluator, where a name that no
    // branch matches is computed as ROUND.
    static const QHash<QString, std::pair<int, int>> table = {
        {"IIF", {3, 3}},         {"SUM", {1, 2}},
        {"COUNT", {0, 1}},       {"AVG", {1, 2}},
        {"MIN", {1, 2}},         {"MAX", {1, 2}},
        {"FORMATFLOAT", {2, 2}}, {"FORMATDATETIME", {2, 2}},
        {"UPPERCASE", {1, 1}},   {"LOWERCASE", {1, 1}},
        {"TRIM", {1, 1}},        {"COPY", {3, 3}},
        {"LENGTH", {1, 1}},      {"POS", {2, 2}},
        {"INTTOSTR", {1, 1}},    {"FLOATTOSTR", {1, 1}},
        {"DATETOSTR", {1, 1}},   {"TIMETOSTR", {1, 1}},
        {"ROUND", {1, 2}},       {"ABS", {1, 1}},
        {"DATE", {0, 0}},        {"TIME", {0, 0}},
        {"NOW", {0, 0}}};
    return table;
}

bool isAggregate(const QString& f) {
    return f == "SUM" || f == "COUNT" || f == "AVG" || f == "MIN" || f == "MAX";
}

// Each level of precedence is a method that calls the next tighter one: or, and, not, comparison,
// additive, multiplicative, unary, primary. tok_ holds the next unread token; the constructor
// loads the first, and each method leaves tok_ just past what it has consumed.
class Parser {
public:
    explicit Parser(const QString& text) : text_(text), lexer_(text) { advance(); }

    NodePtr parseAll() {
        NodePtr n = orExpr();
        // Without this check, "1 2" would be accepted as 1 and the rest silently ignored.
        if (tok_.kind != Token::Kind::End)
            fail(QStringLiteral("Expressão inválida perto de '%1': %2").arg(tok_.text, text_));
        return n;
    }

private:
    void advance() { tok_ = lexer_.next(); }
    bool isOp(const char* op) const { return tok_.kind == Token::Kind::Op && tok_.text == op; }
    // The lexer delivers word operators as ordinary identifiers; they act as operators only where
    // the grammar looks for them, in any letter case.
    bool isWord(const char* w) const {
        return tok_.kind == Token::Kind::Ident && tok_.text.compare(w, Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char* op) {
        if (!isOp(op))
            fail(QStringLiteral("Esperado '%1' na expressão: %2").arg(op, text_));
        advance();
    }

    static NodePtr make(Node::Kind k, QString text, std::vector<NodePtr> args = {}) {
        auto n = std::make_shared<Node>();
        n->kind = k;
        n->text = std::move(text);
        n->args = std::move(args);
        return n;
    }

    NodePtr orExpr() {
        NodePtr l = andExpr();
        while (isWord("or")) {
            advance();
            l = make(Node::Kind::Binary, "or", {l, andExpr()});
        }
        return l;
    }
    NodePtr andExpr() {
        NodePtr l = notExpr();
        while (isWord("and")) {
            advance();
            l = make(Node::Kind::Binary, "and", {l, notExpr()});
        }
        return l;
    }
    // Binds more loosely than a comparison: "not a = b" means not (a = b).
    NodePtr notExpr() {
        if (isWord("not")) {
            advance();
            return make(Node::Kind::Unary, "not", {notExpr()});
        }
        return comparison();
    }
    NodePtr comparison() {
        NodePtr l = additive();
        static const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
        // A chain groups from the left: "a = b = c" compares the result of a = b with c.
        while (tok_.kind == Token::Kind::Op && ops.contains(tok_.text)) {
            QString op = tok_.text;
            advance();
            l = make(Node::Kind::Binary, op, {l, additive()});
        }
        return l;
    }
    NodePtr additive() {
        NodePtr l = multiplicative();
        // The loop makes the operators left-associative: 10 - 4 - 3 is (10 - 4) - 3 = 3. Recursing
        // on the right side would give 9.
        while (isOp("+") || isOp("-")) {
            QString op = tok_.text;
            advance();
            l = make(Node::Kind::Binary, op, {l, multiplicative()});
        }
        return l;
    }
    NodePtr multiplicative() {
        NodePtr l = unary();
        while (isOp("*") || isOp("/") || isWord("div") || isWord("mod")) {
            QString op = tok_.text.toLower();
            advance();
            l = make(Node::Kind::Binary, op, {l, unary()});
        }
        return l;
    }
    // A sign binds tighter than multiplication, so "-2 * 3" is (-2) * 3. A plus leaves no node
    // behind, and its operand passes unchanged whatever its type.
    NodePtr unary() {
        if (isOp("-")) {
            advance();
            return make(Node::Kind::Unary, "-", {unary()});
        }
        if (isOp("+")) {
            advance();
            return unary();
        }
        return primary();
    }
    // A name in double quotes is not accepted here; it is valid only as a field, after a dataset
    // and a point.
    NodePtr primary() {
        if (tok_.kind == Token::Kind::Number || tok_.kind == Token::Kind::String) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Literal;
            n->literal = tok_.kind == Token::Kind::Number ? tok_.number : Value(tok_.text);
            advance();
            return n;
        }
        if (isOp("(")) {
            advance();
            NodePtr n = orExpr();
            expectOp(")");
            return n;
        }
        if (tok_.kind == Token::Kind::Ident)
            return identifier();
        fail(QStringLiteral("Expressão inválida: %1").arg(text_));
    }
    // The token after the identifier decides its meaning: a point makes it a dataset field, an
    // opening parenthesis a function call, and anything else a plain name for the context to
    // resolve.
    NodePtr identifier() {
        const QString name = tok_.text;
        advance();
        if (isOp(".")) {
            advance();
            if (tok_.kind != Token::Kind::QuotedName && tok_.kind != Token::Kind::Ident)
                fail(QStringLiteral("Nome de campo esperado após '%1.': %2").arg(name, text_));
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Field;
            n->text = name;
            n->field = tok_.text;
            advance();
            return n;
        }
        if (!isOp("("))
            return make(Node::Kind::Name, name);
        const QString fn = name.toUpper();
        const auto it = functions().find(fn);
        if (it == functions().end())
            fail(QStringLiteral("Função desconhecida: %1").arg(name));
        advance();
        std::vector<NodePtr> args;
        if (!isOp(")")) {
            args.push_back(orExpr());
            while (isOp(",")) {
                advance();
                args.push_back(orExpr());
            }
        }
        expectOp(")");
        // The evaluator indexes its arguments without checking how many there are, so it depends
        // on this test.
        if (int(args.size()) < it->first || int(args.size()) > it->second)
            fail(QStringLiteral("Número de argumentos errado em %1: %2").arg(name, text_));
        // The band comes first in COUNT(Band) and second in SUM(x, Band). It must be a plain name
        // because the evaluator takes the node's text and does not evaluate it.
        const size_t bandArg = fn == "COUNT" ? 0 : 1;
        if (isAggregate(fn) && args.size() > bandArg && args[bandArg]->kind != Node::Kind::Name)
            fail(QStringLiteral("%1 espera o nome de uma banda: %2").arg(name, text_));
        return make(Node::Kind::Call, fn, std::move(args));
    }

    const QString& text_;
    Lexer lexer_;
    Token tok_;
};

bool exactNumber(const Value& v) {
    return v.is<std::int64_t>() || v.is<db::Currency>();
}

// Reads anything that is not Currency as an integer, so callers test exactNumber first.
db::Currency asCurrency(const Value& v) {
    return v.is<db::Currency>() ? v.as<db::Currency>()
                                : db::Currency::fromInt(v.as<std::int64_t>());
}

// A date counts from midnight and a bare time is placed on 30 December 1899, which lets the three
// temporal types be compared with each other. Any other value gives an invalid QDateTime.
QDateTime asDateTime(const Value& v) {
    if (v.is<QDate>())
        return QDateTime(v.as<QDate>(), QTime(0, 0));
    if (v.is<QTime>())
        return QDateTime(QDate(1899, 12, 30), v.as<QTime>());
    if (v.is<QDateTime>())
        return v.as<QDateTime>();
    return {};
}

// Null counts as integer zero. As an integer it keeps a sum exact: null plus a Currency amount is
// still Currency.
Value numeric(const Value& v) {
    return v.isNull() ? Value(std::int64_t{0}) : v;
}

// The operand types choose the result type. Integers stay integers except under "/", Currency is
// kept where the branches below allow it, and the rest is computed in double. Operands must be
// numbers, booleans or null.
Value arithmetic(const QString& op, Value a, Value b) {
    a = numeric(a);
    b = numeric(b);
    if (!(a.isNumber() || a.is<bool>()) || !(b.isNumber() || b.is<bool>()))
        fail(QStringLiteral("Operação '%1' entre valores que não são números").arg(op));
    const bool ints = a.is<std::int64_t>() && b.is<std::int64_t>();
    if (op == "div" || op == "mod") {
        // Both sides are cut to integers before the zero test, so a divisor of 0.5 also counts as
        // zero. 7 div 2 gives 3, and -7 mod 2 gives -1 because C++ remainders take the sign of the
        // dividend.
        const auto x = std::int64_t(a.toDouble()), y = std::int64_t(b.toDouble());
        if (y == 0)
            fail(QStringLiteral("Divisão por zero"));
        return op == "div" ? x / y : x % y;
    }
    if (op == "/") {
        if (b.toDouble() == 0)
            fail(QStringLiteral("Divisão por zero"));
        // An amount divided by an integer goes through Currency's own division. Other divisions
        // yield a double, even between integers: 7 / 2 is 3.5.
        if (a.is<db::Currency>() && b.is<std::int64_t>())
            return a.as<db::Currency>().dividedBy(b.as<std::int64_t>());
        return a.toDouble() / b.toDouble();
    }
    if (ints) {
        const auto x = a.as<std::int64_t>(), y = b.as<std::int64_t>();
        return op == "+" ? x + y : op == "-" ? x - y : x * y;
    }
    const bool money = a.is<db::Currency>() || b.is<db::Currency>();
    // Amounts and integers are added and subtracted as Currency, without passing through double.
    if (money && exactNumber(a) && exactNumber(b) && op != "*")
        return op == "+" ? asCurrency(a) + asCurrency(b) : asCurrency(a) - asCurrency(b);
    if (money && op == "*") {
        // m is the amount and k the factor, whichever side they were written on. When both are
        // Currency, the right one serves as the rate.
        const Value& m = a.is<db::Currency>() ? a : b;
        const Value& k = a.is<db::Currency>() ? b : a;
        if (k.is<std::int64_t>())
            return m.as<db::Currency>() * k.as<std::int64_t>();
        return m.as<db::Currency>().timesRate(k.toDouble());
    }
    const double x = a.toDouble(), y = b.toDouble();
    const double r = op == "+" ? x + y : op == "-" ? x - y : x * y;
    // An amount combined with a double is computed in double, then brought back to Currency.
    return money ? Value(db::Currency::fromDouble(r)) : Value(r);
}

// Text on either side turns the whole operation into concatenation, so '1' + '2' is "12". A number
// added to a date counts days, with its fraction cut off; the date must be on the left.
Value add(const Value& a, const Value& b) {
    if (a.isText() || b.isText())
        return a.toText() + b.toText();
    if (a.is<QDate>() && b.isNumber())
        return a.as<QDate>().addDays(std::int64_t(b.toDouble()));
    return arithmetic("+", a, b);
}

Value subtract(const Value& a, const Value& b) {
    // Positive when the left date is the later one: 10 March minus 1 March is 9.
    if (a.is<QDate>() && b.is<QDate>())
        return std::int64_t(b.as<QDate>().daysTo(a.as<QDate>()));
    if (a.is<QDate>() && b.isNumber())
        return a.as<QDate>().addDays(-std::int64_t(b.toDouble()));
    return arithmetic("-", a, b);
}

// Returns -1, 0 or 1. Two nulls are equal, and a null beside a number counts as zero. Numbers,
// temporal values and booleans are each compared within their own group; other pairs, such as a
// boolean with a number, are compared as case-sensitive text.
int compare(const Value& a, const Value& b) {
    if (a.isNull() && b.isNull())
        return 0;
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const Value x = a.isNull() && b.isNumber() ? Value(std::int64_t{0}) : a;
    const Value y = b.isNull() && a.isNumber() ? Value(std::int64_t{0}) : b;
    if (x.isNumber() && y.isNumber()) {
        // Integers and amounts are compared as Currency, which avoids the rounding of double.
        if (exactNumber(x) && exactNumber(y))
            return sign(asCurrency(x), asCurrency(y));
        return sign(x.toDouble(), y.toDouble());
    }
    if (x.isTemporal() && y.isTemporal())
        return sign(asDateTime(x), asDateTime(y));
    if (x.is<bool>() && y.is<bool>())
        return sign(x.as<bool>(), y.as<bool>());
    return sign(x.toText().compare(y.toText()), 0);
}

Value comparison(const QString& op, const Value& a, const Value& b) {
    const int c = compare(a, b);
    if (op == "=")
        return c == 0;
    if (op == "<>")
        return c != 0;
    if (op == "<")
        return c < 0;
    if (op == ">")
        return c > 0;
    if (op == "<=")
        return c <= 0;
    // The parser produces six comparison operators, so what remains here is ">=".
    return c >= 0;
}

} // namespace

// Walks the tree recursively and stores no results, so each evaluation asks the context afresh.
class Evaluator {
public:
    explicit Evaluator(EvalContext& c) : ctx_(c) {}

    Value eval(const Node& n) {
        switch (n.kind) {
        case Node::Kind::Literal:
            return n.literal;
        case Node::Kind::Field:
            return ctx_.field(n.text, n.field);
        case Node::Kind::Name:
            return ctx_.name(n.text);
        case Node::Kind::Unary:
            return unary(n);
        case Node::Kind::Binary:
            return binary(n);
        case Node::Kind::Call:
            return call(n);
        }
        return {};
    }

private:
    Value unary(const Node& n) {
        const Value v = eval(*n.args[0]);
        if (n.text == "not")
            return !v.toBool();
        // Negation as 0 - v reuses the type rules of arithmetic: integers and amounts keep their
        // type, null gives 0 and text fails.
        return arithmetic("-", std::int64_t{0}, v);
    }

    Value binary(const Node& n) {
        // The right side is evaluated only when the left does not settle the result, so "x <> 0
        // and 10 / x > 1" does not divide when x is 0.
        if (n.text == "and")
            return eval(*n.args[0]).toBool() && eval(*n.args[1]).toBool();
        if (n.text == "or")
            return eval(*n.args[0]).toBool() || eval(*n.args[1]).toBool();
        const Value a = eval(*n.args[0]), b = eval(*n.args[1]);
        if (n.text == "+")
            return add(a, b);
        if (n.text == "-")
            return subtract(a, b);
        if (n.text == "*" || n.text == "/" || n.text == "div" || n.text == "mod")
            return arithmetic(n.text, a, b);
        return comparison(n.text, a, b);
    }

    // Hands the argument to the context unevaluated, as an expression. COUNT has no argument and
    // passes a null pointer, and an omitted band is passed as a null string.
    Value aggregate(const Node& n) {
        static const QHash<QString, Aggregate> kinds = {{"SUM", Aggregate::Sum},
                                                        {"COUNT", Aggregate::Count},
                                                        {"AVG", Aggregate::Avg},
                                                        {"MIN", Aggregate::Min},
                                                        {"MAX", Aggregate::Max}};
        const Aggregate kind = kinds.value(n.text);
        const bool hasArgument = kind != Aggregate::Count;
        const size_t bandArg = hasArgument ? 1 : 0;
        const QString band = n.args.size() > bandArg ? n.args[bandArg]->text : QString();
        if (!hasArgument)
            return ctx_.aggregate(kind, nullptr, band);
        // Lives on the stack, so the pointer given to the context is valid only during that call.
        const Expression argument(n.args[0]);
        return ctx_.aggregate(kind, &argument, band);
    }

    // Aggregates and IIF are handled before the arguments are evaluated, because evaluating them
    // all first would defeat both.
    Value call(const Node& n) {
        const QString& f = n.text;
        if (isAggregate(f))
            return aggregate(n);
        // Just the chosen branch is evaluated: IIF(q = 0, 0, v / q) does not fail when q is 0.
        if (f == "IIF")
            return eval(*n.args[0]).toBool() ? eval(*n.args[1]) : eval(*n.args[2]);
        // The clock functions are looked up in the context like plain names, under their
        // upper-case spelling.
        if (f == "DATE" || f == "TIME" || f == "NOW")
            return ctx_.name(f);
        std::vector<Value> a;
        for (const auto& arg : n.args)
            a.push_back(eval(*arg));
        return function(f, a);
    }

    static Value function(const QString& f, const std::vector<Value>& a) {
        if (f == "FORMATFLOAT")
            return formatNumber(a[0].toText(), numeric(a[1]));
        // A null date prints as empty text instead of being formatted.
        if (f == "FORMATDATETIME")
            return a[1].isNull() ? QString() : formatDateTime(a[0].toText(), asDateTime(a[1]));
        if (f == "UPPERCASE")
            return a[0].toText().toUpper();
        if (f == "LOWERCASE")
            return a[0].toText().toLower();
        if (f == "TRIM")
            return a[0].toText().trimmed();
        // Positions count from 1: COPY('ABCDE', 2, 3) gives "BCD". A start below 1 is treated as
        // 1.
        if (f == "COPY")
            return a[0].toText().mid(std::max<qsizetype>(0, qsizetype(a[1].toDouble()) - 1),
                                     qsizetype(a[2].toDouble()));
        if (f == "LENGTH")
            return std::int64_t(a[0].toText().size());
        // The text sought comes first and the result counts from 1: POS('C', 'ABC') is 3. A failed
        // search returns -1 from indexOf and so becomes 0.
        if (f == "POS")
            return std::int64_t(a[1].toText().indexOf(a[0].toText()) + 1);
        // Cuts towards zero without rounding: 2.9 becomes "2".
        if (f == "INTTOSTR")
            return QString::number(std::int64_t(std::trunc(a[0].toDouble())));
        if (f == "FLOATTOSTR" || f == "DATETOSTR" || f == "TIMETOSTR")
            return a[0].toText();
        // Works through compare and arithmetic, so an integer or an amount keeps its type and null
        // gives 0.
        if (f == "ABS")
            return compare(a[0], std::int64_t{0}) < 0 ? arithmetic("-", std::int64_t{0}, a[0])
                                                      : numeric(a[0]);
        return round(a);
    }

    // Round as the office's Pascal did: halves to the even neighbour.
    static Value round(const std::vector<Value>& a) {
        const int decimals = a.size() > 1 ? int(a[1].toDouble()) : 0;
        const Value n = numeric(a[0]);
        // Amounts are rounded inside Currency as long as the requested decimals fit its scale;
        // beyond that they go through double like other numbers.
        if (n.is<db::Currency>() && decimals <= db::Currency::kScale) {
            const db::Currency r = n.as<db::Currency>().roundedTo(decimals);
            return decimals == 0 ? Value(r.toScaled(0)) : Value(r);
        }
        const double scale = std::pow(10.0, decimals);
        // In the default rounding mode nearbyint takes halves to the even side: 2.5 gives 2, 3.5
        // gives 4, and 0.125 to two decimals goes from 12.5 to 12 and gives 0.12. Without decimals
        // the result is an integer.
        const double r = std::nearbyint(n.toDouble() * scale) / scale;
        return decimals == 0 ? Value(std::int64_t(r)) : Value(r);
    }

    EvalContext& ctx_;
};

Expression Expression::parse(const QString& text) {
    // Blank text gets its own message here instead of the general syntax error.
    if (text.trimmed().isEmpty())
        fail(QStringLiteral("Expressão vazia"));
    return Expression(Parser(text).parseAll());
}

Value Expression::evaluate(EvalContext& context) const {
    // An expression without a tree evaluates to null.
    return root_ ? Evaluator(context).eval(*root_) : Value();
}

namespace {
// Searches plain names at any depth, ignoring case. The band of an aggregate is such a name and
// therefore matches, while dataset fields and function names do not.
bool nodeUsesName(const Node& n, const QString& name) {
    if (n.kind == Node::Kind::Name && n.text.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const auto& a : n.args)
        if (nodeUsesName(*a, name))
            return true;
    return false;
}
} // namespace

Value addValues(const Value& a, const Value& b) {
    return add(a, b);
}
// Fails when the divisor is zero or null, since null counts as zero.
Value divideValues(const Value& a, const Value& b) {
    return arithmetic("/", a, b);
}
int compareValues(const Value& a, const Value& b) {
    return compare(a, b);
}

bool Expression::usesName(const QString& name) const {
    return root_ && nodeUsesName(*root_, name);
}

} // namespace zudu::report
