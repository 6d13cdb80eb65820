// Implicit conversions and casts: the checks, the folded constants and the conversion instructions.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

#include <cfloat>
#include <cmath>

namespace tessary {

namespace {

// Enum counts as signed; these are the sources whose values are masked when converted to unsigned
// char or unsigned short.
bool isSignedIntegerSource(TypeKind k) {
    return k == TypeKind::Char || k == TypeKind::Short || k == TypeKind::Int || k == TypeKind::Enum;
}

double narrowFloat(double d) {
    // A finite double beyond float range becomes a double infinity of its sign, so 1e39 gives
    // +HUGE_VAL; anything else is rounded through float.
    if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) return d > 0 ? HUGE_VAL : -HUGE_VAL;
    return double(float(d));
}

int32_t truncateDouble(double d) {
    if (std::isnan(d)) return 0;
    // NaN gives 0, values at or above 2^63 give -1 and those at or below -2^63 give 0; others are
    // truncated to 64 bits and the low 32 kept, so 4294967297.5 gives 1 and -1.5 gives -1.
    if (d >= 9.2233720368547758e18) return -1;
    if (d <= -9.2233720368547758e18) return 0;
    return int32_t(uint32_t(uint64_t(int64_t(d))));
}

double integerToDouble(const Value &v, TypeKind k) {
    // Only UInt and ULong read the bits as unsigned: 0xFFFFFFFF gives 4294967295.0 there and -1.0
    // for int.
    return (k == TypeKind::UInt || k == TypeKind::ULong) ? double(v.u) : double(v.i);
}

// True when the pointed-to type is read-only.
bool targetIsConst(const TypeNode *t) { return t && t->next && (t->next->flags & kTypeReadOnly); }

}  // namespace

TypeNode *ScriptParser::decay(TypeNode *t) {
    if (!t || t->kind != TypeKind::Array) return t;
    // Only arrays change: they become a pointer to their element, marked as decayed.
    return context_.types.make(TypeKind::Pointer, t->next, kTypeDecayed);
}

bool ScriptParser::convert(Operand &op, TypeNode *target, bool explicitCast, bool assignment) {
    TypeNode *src = op.type;
    // With a type missing or no operand there is nothing to convert, so the operand just takes the
    // target type when there is one.
    if (!target || !src || op.form == OperandForm::None) {
        op.type = target ? target : src;
        return true;
    }
    TypeKind tk = target->kind, sk = src->kind;
    // The value is loaded with the source type before it takes the target type.
    if (op.form != OperandForm::Constant) emit_.load(op);
    auto illegal = [&]() {
        error("Illegal cast operation");
        op.type = target;
        return false;
    };
    // Any value may be converted to void.
    if (tk == TypeKind::Void) {
        op.type = target;
        return true;
    }
    if (sk == TypeKind::Void) {
        error(explicitCast ? "Illegal cast operation" : "Invalid assignment");
        op.type = target;
        return false;
    }

    if (isIntegerKind(sk)) {
        if (isIntegerKind(tk)) {
            // A non-enum may become an enum only as a constant.
            if (tk == TypeKind::Enum && sk != TypeKind::Enum && !op.isConstant()) return illegal();
            // Masking applies only from signed sources, so a constant -1 cast to unsigned char
            // becomes 255, while narrowing to signed char or short emits nothing.
            bool mask = isSignedIntegerSource(sk) && (tk == TypeKind::UChar || tk == TypeKind::UShort);
            if (op.isConstant()) {
                if (mask) op.constant.u &= tk == TypeKind::UChar ? 0xFFu : 0xFFFFu;
            } else if (mask) {
                op.code.emit(tk == TypeKind::UChar ? OP_MASK8 : OP_MASK16);
            }
            op.type = target;
            return true;
        }
        if (isFloatingKind(tk)) {
            if (op.isConstant()) {
                double d = integerToDouble(op.constant, sk);
                op.constant = doubleValue(tk == TypeKind::Float ? narrowFloat(d) : d);
            } else {
                op.code.emit((sk == TypeKind::UInt || sk == TypeKind::ULong) ? OP_U2D : OP_I2D);
                if (tk == TypeKind::Float) op.code.emit(OP_D2F);
            }
            op.type = target;
            return true;
        }
        if (tk == TypeKind::Pointer) {
            if (op.isConstant()) {
                uint32_t v = op.constant.u;
                if (v != 0 && !explicitCast && !op.knownAddress) warning("Suspicious pointer conversion");
                // An unsafe pointer's bounds cover all memory; a safe one's cover one pointee, so
                // (int *)0x2000 with a 4-byte int gets bounds 0x2000 to 0x2004, and a void pointee
                // counts as 4 bytes.
                if (target->flags & kTypeUnsafe) {
                    op.constant = pointerValue(v, 0, 0xFFFFFFFFu);
                } else {
                    uint32_t size = target->next && target->next->kind == TypeKind::Void ? 4 : typeSize(target->next);
                    op.constant = pointerValue(v, v, v + size);
                }
            } else {
                if (typeSize(src) > 4) warning("cast to pointer from integer of larger size");
                op.code.emit(OP_I2P);
            }
            op.type = target;
            return true;
        }
        return illegal();
    }

    if (isFloatingKind(sk)) {
        if (isIntegerKind(tk)) {
            // A floating value may become an enum only as a constant.
            if (tk == TypeKind::Enum && !op.isConstant()) return illegal();
            if (op.isConstant())
                op.constant = intValue(truncateDouble(op.constant.d));
            else
                op.code.emit(OP_D2I);
            op.type = target;
            return true;
        }
        if (isFloatingKind(tk)) {
            // Only narrowing to float needs work; widening or keeping the same type just retypes
            // the operand.
            if (tk == TypeKind::Float && sk != TypeKind::Float) {
                if (op.isConstant())
                    op.constant = doubleValue(narrowFloat(op.constant.d));
                else
                    op.code.emit(OP_D2F);
            }
            op.type = target;
            return true;
        }
        return illegal();
    }

    if (sk == TypeKind::Pointer || sk == TypeKind::Array || isFunctionKind(sk)) {
        if (isIntegerKind(tk)) {
            // From a pointer, only these integer kinds are allowed; arrays and functions never
            // become integers.
            bool allowed =
                sk == TypeKind::Pointer &&
                (tk == TypeKind::Short || tk == TypeKind::UShort || tk == TypeKind::Int || tk == TypeKind::UInt ||
                 tk == TypeKind::Long || tk == TypeKind::ULong || tk == TypeKind::LongLong);
            if (!allowed) return illegal();
            if (op.isConstant()) op.constant = intValue(op.constant.i);
            op.type = target;
            return true;
        }
        if (tk != TypeKind::Pointer) return illegal();
        // A function converts to any pointer type without further checks.
        if (isFunctionKind(sk)) {
            op.type = target;
            return true;
        }
        // Safe and unsafe pointers never mix, even with a cast.
        if (!sameSafety(src, target)) {
            error("Casting between safe and unsafe address");
            op.type = target;
            return false;
        }
        bool compatible = typesCompatible(src, target);
        if (!compatible && !explicitCast) warning("Suspicious pointer conversion");
        // Dropping const from the pointee is an error only when the conversion is implicit; an
        // incompatible target likewise only warns when implicit.
        if (!explicitCast && targetIsConst(src) && !targetIsConst(target)) {
            error(assignment ? "Assignment loses a const qualifier" : "Cast loses const qualifier");
            op.type = target;
            return false;
        }
        op.type = target;
        return true;
    }

    if (sk == TypeKind::Struct || sk == TypeKind::Union) {
        if ((tk == TypeKind::Struct || tk == TypeKind::Union) && typesCompatible(src, target)) {
            op.type = target;
            return true;
        }
        return illegal();
    }
    return illegal();
}

Operand ScriptParser::castTo(TypeNode *type, Operand operand) {
    // The result of convert is not used: a failed cast has already reported its error and still
    // carries the target type.
    convert(operand, type, true);
    operand.symbol = nullptr;
    operand.isString = false;
    return operand;
}

}  // namespace tessary
