#pragma once

#include "platform/report/Value.h"

#include <QString>
#include <memory>

namespace zudu::report {

enum class Aggregate { Sum, Count, Avg, Min, Max };

class Expression;

// What an expression may reach: dataset fields, variables, the page counters and aggregates.
// Nothing else: there is no function that touches files, processes or the network.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual Value field(const QString& dataset, const QString& field) = 0;
    // Variables and the built-in names (Page#, TotalPages#, Line#, Date, Time, Now).
    virtual Value name(const QString& name) = 0;
    // `argument` is null for COUNT; `band` is empty when the template names none.
    virtual Value aggregate(Aggregate kind, const Expression* argument, const QString& band) = 0;
};

// A parsed expression of a text object, e.g. `IIF(<a> > 0, 'S', 'N')`,
// `[DB."NOME"] + ' - ' + FormatFloat(',0.00', SUM(DB."VALOR"))`. Parsing throws ReportError.
class Expression {
public:
    struct Node;

    Expression() = default;
    static Expression parse(const QString& text);

    bool isNull() const { return !root_; }
    Value evaluate(EvalContext& context) const;
    bool usesName(const QString& name) const;

private:
    explicit Expression(std::shared_ptr<const Node> root) : root_(std::move(root)) {}
    std::shared_ptr<const Node> root_;
    friend class Evaluator;
};

// The operators as expressions apply them: '+' (text joins, money stays exact), ordering.
Value addValues(const Value& a, const Value& b);
Value divideValues(const Value& a, const Value& b);
int compareValues(const Value& a, const Value& b);

} // namespace zudu::report
