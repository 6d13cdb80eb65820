#pragma once
// Single-pass recursive-descent parser: checks declarations and expressions and emits code as it goes.

#include "script/compile/code_emitter.h"
#include "script/compile/compile_context.h"
#include "script/compile/lexer.h"
#include "script/compile/operand.h"
#include "script/compile/script_type.h"
#include "script/compile/symbol_table.h"
#include "script/vm/code_block.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessary {

// Specifiers of one declaration.
struct DeclSpec {
    StorageClass storage = StorageClass::None;
    TypeNode *type = nullptr;
    bool hasType = false;
    bool isConst = false;
    bool ok = true;
    int line = 0;
};

// One pointer level as written: qualifiers and safety.
struct PointerLevel {
    bool isConst = false;
    int safety = 0;  // 0 default, 1 safe, 2 unsafe
};

// A declarator before the base type is known: pointers, name or nested declarator, suffixes.
struct Declarator {
    struct Suffix {
        bool isArray = false;
        uint32_t count = 0;
        bool sized = false;
        FunctionInfo *function = nullptr;
    };
    std::vector<PointerLevel> pointers;
    std::unique_ptr<Declarator> inner;
    std::vector<Suffix> suffixes;
    std::string name;
    int line = 0;
    bool ok = true;

    const Declarator *named() const { return inner ? inner->named() : this; }
    std::string symbolName() const { return named()->name; }
    int symbolLine() const { return named()->line; }
};

class ScriptParser : public IdentifierClassifier {
public:
    explicit ScriptParser(CompileContext context);
    ~ScriptParser() override;

    // Parses the current unit up to its end marker; its top-level code goes to `unitCode`.
    void parseUnit(CodeBlock &unitCode);
    // Bodies compiled by the unit, installed once the unit is known to be free of errors.
    struct PendingBody {
        int32_t functionId;
        std::unique_ptr<CodeBlock> body;
        std::string inputName;
    };
    std::vector<PendingBody> takePendingBodies();
    TokenKind classifyIdentifier(Token &token) override;

private:
    // Frame of the code being compiled: a function body or a unit's top-level statements.
    struct Frame {
        int32_t nextCell = 0, maxCells = 0;
        uint32_t aggOffset = 0, maxAgg = 0;
        std::vector<uint32_t> ownedItems;
        std::vector<int32_t> ownedCells;
    };
    struct SwitchContext {
        std::set<int32_t> values;
        bool hasDefault = false;
    };

    // Tokens and diagnostics.
    TokenKind next();
    TokenKind peek();
    void pushBack();
    Token &tok();
    bool accept(int kind);
    bool expect(int kind, const char *spelling);
    void error(const std::string &message);
    void errorAt(int line, const std::string &message);
    void warning(const std::string &message);
    void warningAt(int line, const std::string &message);
    void skipTo(int kind);
    int line() const;
    const std::string &inputName() const;

    // Units, commands and statements.
    void topLevelItem(CodeBlock &out);
    void command();
    bool startsDeclaration(TokenKind kind);
    void statement(CodeBlock &out);
    void compoundStatement(CodeBlock &out);
    void blockItems(CodeBlock &out);
    void expressionStatement(CodeBlock &out);
    void ifStatement(CodeBlock &out);
    void whileStatement(CodeBlock &out);
    void doStatement(CodeBlock &out);
    void forStatement(CodeBlock &out);
    void switchStatement(CodeBlock &out);
    void caseLabel(CodeBlock &out);
    void defaultLabel(CodeBlock &out);
    void returnStatement(CodeBlock &out);
    void gotoStatement(CodeBlock &out);
    void breakOrContinue(CodeBlock &out, bool isBreak);
    void labelStatement(CodeBlock &out, const std::string &name, int labelLine);
    // Parses "( expression )" into an operand whose code leaves the value in top.
    Operand parenthesisedCondition();
    // Appends the condition and a jump taken when it is true (or false); returns the jump's index, or -1
    // when a constant condition never jumps.
    int32_t emitBranch(CodeBlock &out, Operand &cond, bool jumpIfTrue);
    void checkCondition(Operand &op, int atLine);
    // Points the break and continue jumps recorded from `fromIndex` on at their targets (-1: leave them).
    void resolveLoopJumps(CodeBlock &out, int32_t fromIndex, int32_t breakTarget, int32_t continueTarget);

    // Declarations.
    void declaration(CodeBlock &out);
    DeclSpec specifiers(bool allowStorage);
    TypeNode *structOrUnion(bool isUnion);
    void structBody(StructInfo *info);
    TypeNode *enumSpecifier();
    bool declarator(Declarator &d, bool abstractAllowed);
    bool directDeclarator(Declarator &d, bool abstractAllowed);
    bool parameterList(Declarator::Suffix &suffix);
    TypeNode *buildType(const Declarator &d, TypeNode *base);
    TypeNode *typeName(bool &ok);
    void initDeclarator(DeclSpec &declSpec, Declarator &d, CodeBlock &out);
    void functionDefinition(Declarator &d, TypeNode *type);
    Symbol *declareFunction(const std::string &name, TypeNode *type, int declLine, bool defining);
    // A symbol entered at `level` from the current input: every symbol the parser makes starts here.
    Symbol *newSymbol(uint8_t nameSpace, const std::string &name, int32_t level, TypeNode *type, int atLine);
    Symbol *declareVariable(DeclSpec &declSpec, const std::string &name, TypeNode *type, int declLine);
    void atAddress(Symbol *sym);
    void localInitialiser(Symbol *sym, CodeBlock &out);
    void staticInitialiser(Symbol *sym);
    struct PendingStore {
        uint32_t offset;
        TypeNode *type;
        Operand value;
    };
    uint32_t walkInitialiser(TypeNode *type, uint32_t offset, bool topLevel, bool staticMode,
                             std::vector<unsigned char> &image, std::vector<PendingStore> &stores, bool &ok);
    void allocateStorage(Symbol *sym, CodeBlock *out);
    int32_t takeFrameCell();
    uint32_t takeAggregateSpace(uint32_t size);
    Symbol *makeTemporary(TypeNode *type, CodeBlock &out);
    void finishFunction(Symbol *fn, CodeBlock &body, TypeNode *returnType, int endLine);
    void reportUnreachable(const CodeBlock &body, bool &endReachable, bool warn);

    // Expressions.
    Operand expression();
    Operand assignment();
    Operand conditional();
    Operand logicalOr();
    Operand logicalAnd();
    Operand bitOr();
    Operand bitXor();
    Operand bitAnd();
    Operand equality();
    Operand relational();
    Operand shift();
    Operand additive();
    Operand multiplicative();
    Operand castExpression();
    Operand unary();
    Operand postfix();
    Operand primary();
    Operand identifier(const std::string &name);
    Operand stringLiteral();
    Operand sizeofExpression();
    Operand callExpression(Operand callee, const std::string &calleeName);
    Operand memberAccess(Operand base, bool arrow);
    Operand indexExpression(Operand base, Operand index);
    Operand setjmpExpression();
    Operand longjmpExpression();
    bool constantExpression(int32_t &value, TypeNode **type = nullptr, bool *isConstant = nullptr);

    // Operands and semantics (parser_operands.cpp, semantics.cpp, conversions.cpp).
    Operand makeConstant(TypeNode *type, const Value &v);
    Operand makeIntConstant(int32_t v, TypeKind kind = TypeKind::Int);
    Operand makeError();
    bool convert(Operand &op, TypeNode *target, bool explicitCast, bool assignment = false);
    Operand binary(int op, Operand left, Operand right);
    Operand arithmetic(int op, Operand left, Operand right);
    Operand pointerArithmetic(int op, Operand left, Operand right);
    Operand comparison(int op, Operand left, Operand right);
    Operand logical(int op, Operand left, Operand right);
    Operand unaryOp(int op, Operand operand);
    Operand addressOf(Operand operand);
    Operand dereference(Operand operand);
    Operand assign(int op, Operand target, Operand value);
    Operand incDec(Operand target, bool increment, bool prefix);
    Operand castTo(TypeNode *type, Operand operand);
    Operand conditionalOp(Operand cond, Operand whenTrue, Operand whenFalse);
    bool foldBinary(int op, Operand &left, Operand &right, Operand &result);
    bool checkModifiable(Operand &target);
    TypeNode *arithmeticResult(TypeNode *a, TypeNode *b);
    TypeNode *decay(TypeNode *t);
    Operand variableOperand(Symbol *s);
    uint32_t allocateString(const std::string &bytes, bool intern);
    bool isNullConstant(const Operand &op) const;
    TypeNode *basic(TypeKind kind);

    CompileContext context_;
    CodeEmitter emit_;
    int level_ = 1;
    Symbol *function_ = nullptr;  // function being defined
    TypeNode *returnType_ = nullptr;
    Frame frame_;
    int loopDepth_ = 0;
    int breakableDepth_ = 0;
    std::vector<SwitchContext> switches_;
    std::set<std::string> labels_;
    int temporaryCounter_ = 0;
    bool fileScopeInitialiser_ = false;
    bool inSizeof_ = false;
    bool sawStatement_ = false;
    int statementLine_ = 0;
    std::vector<PendingBody> pending_;
    uint32_t unitSymbolMark_ = 0;
    const TypeNode *lastExpressionType_ = nullptr;
};

}  // namespace tessary
