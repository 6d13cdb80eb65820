// The actor variables around a script run: filled in before the script reads them, and what the
// script changed applied to the actor afterwards (a change is a difference from the shadow copy).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "actors/actor_model.h"
#include "render/tree_node.h"

namespace tessary {

namespace {

// Bits of `needs`: bit 1 asks for the size, and either bit 2 or bit 4 asks for the polar pair of
// angle and speed.
constexpr int kNeedsSize = 1;
constexpr int kNeedsPolar = 2 | 4;

double degrees(double radians) { return radians * 180.0 / M_PI; }
double radians(double degrees) { return degrees * M_PI / 180.0; }
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// The text a number shows with the actor's digit count; cut to the text field.
void formatTextNumber(char *field, size_t size, double number, int32_t digits) {
    number = finiteOrZero(number);
    int width = std::clamp(int(digits), 0, 64);
    // A fraction is printed with six decimals, zero-padded to the digit count. A whole number is
    // clamped to the int32 range and printed as an integer. With 3 digits, 7 gives "007" and 2.5
    // gives "2.500000".
    if (number != std::trunc(number)) {
        std::snprintf(field, size, "%0*f", width, number);
        return;
    }
    double whole = std::clamp(number, -2147483648.0, 2147483647.0);
    std::snprintf(field, size, "%0*ld", width, long(int32_t(whole)));
}

}  // namespace

void ActorModel::prepareForScript(ActorSerial serial, int needs) {
    Actor *a = actor(serial);
    if (!a) return;
    ScriptActorRecord &v = a->vars();
    // A script run inside another that prepared this actor keeps the flag it set.
    if (v.xvelocity == 0 && a->anteriorValid) {
        v.xvelocity = v.x - a->anteriorX;
        a->syntheticVelocityX = 1;
    } else if (!a->syntheticVelocityX || v.xvelocity == 0) {
        a->syntheticVelocityX = 0;
    }
    if (v.yvelocity == 0 && a->anteriorValid) {
        v.yvelocity = v.y - a->anteriorY;
        a->syntheticVelocityY = 1;
    } else if (!a->syntheticVelocityY || v.yvelocity == 0) {
        a->syntheticVelocityY = 0;
    }
    if (a->node) {
        v.xscreen = a->node->screenX();
        v.yscreen = a->node->screenY();
    }
    v.xprevious = a->anteriorX;
    v.yprevious = a->anteriorY;
    if (needs & kNeedsPolar) {
        double vx = v.xvelocity, vy = v.yvelocity;
        if (vx == 0 && vy == 0)
            v.angle = 0;
        else if (vx != 0 && vy != 0) {
            // y is negated because screen y grows downward. For vx=1, vy=-1 this is atan2(1, 1),
            // 45 degrees; negative results are moved into 0..360.
            v.angle = degrees(std::atan2(-vy, vx));
            if (v.angle < 0) v.angle += 360;
        } else if (vy != 0)
            v.angle = vy <= 0 ? 90 : 270;
        else
            v.angle = vx < 0 ? 180 : 0;
        v.diretional_velocity = std::sqrt(vx * vx + vy * vy);
    }
    const ScriptActorRecord &shadow = *a->shadowVariables.record;
    // Width and height are measured again only when the size is needed and the frame has changed
    // or the stored size is not positive.
    if ((needs & kNeedsSize) && (v.animpos != shadow.animpos || v.width <= 0 || v.height <= 0)) {
        v.width = width(*a);
        v.height = height(*a);
    }
    // The shadow is taken after the fill-in, so only what the script itself changes counts as a
    // change.
    copyToShadow(*a);
}

void ActorModel::applyScriptChanges(ActorSerial serial, int needs) {
    Actor *a = actor(serial);
    if (!a) return;
    ScriptActorRecord &v = a->vars();
    const ScriptActorRecord &s = *a->shadowVariables.record;
    auto changed = [](double now, double before) { return now != before; };
    // A synthetic velocity that the script did not touch goes back to zero, so it never turns into
    // real motion.
    if (a->syntheticVelocityX && !changed(v.xvelocity, s.xvelocity)) v.xvelocity = 0;
    if (a->syntheticVelocityY && !changed(v.yvelocity, s.yvelocity)) v.yvelocity = 0;
    a->syntheticVelocityX = a->syntheticVelocityY = 0;
    // A changed angle or speed overrides the x and y velocities, including any direct edits to
    // them. For angle 90 and speed 5 this gives xvelocity about 0 and yvelocity -5, which is
    // upward.
    if ((needs & kNeedsPolar) && (changed(v.diretional_velocity, s.diretional_velocity) || changed(v.angle, s.angle))) {
        double speed = finiteOrZero(v.diretional_velocity), angle = finiteOrZero(v.angle);
        v.xvelocity = std::cos(radians(angle)) * speed;
        v.yvelocity = -std::sin(radians(angle)) * speed;
    }
    // A position change wins: screen coordinates are applied only when x and y are unchanged.
    if (changed(v.x, s.x) || changed(v.y, s.y)) {
        double x = finiteOrZero(v.x), y = finiteOrZero(v.y);
        v.x = s.x;  // setPosition skips an unchanged position
        v.y = s.y;
        setPosition(*a, x, y);
    } else if (changed(v.xscreen, s.xscreen) || changed(v.yscreen, s.yscreen)) {
        setScreenPosition(*a, std::trunc(finiteOrZero(v.xscreen)), std::trunc(finiteOrZero(v.yscreen)));
    }
    if (changed(v.r, s.r)) setRed(*a, std::trunc(finiteOrZero(v.r)));
    if (changed(v.g, s.g)) setGreen(*a, std::trunc(finiteOrZero(v.g)));
    if (changed(v.b, s.b)) setBlue(*a, std::trunc(finiteOrZero(v.b)));
    if (changed(v.transp, s.transp)) setTransparency(*a, finiteOrZero(v.transp));
    if (changed(v.animpos, s.animpos))
        setFrame(*a, int32_t(std::clamp(std::trunc(finiteOrZero(v.animpos)), -2147483648.0, 2147483647.0)));
    if (a->text) {
        // A changed number is formatted into the text field and wins over any direct edit of the
        // text in the same run.
        if (changed(v.textNumber, s.textNumber)) {
            formatTextNumber(v.text, sizeof v.text, v.textNumber, a->numberDigits);
            setTextString(*a, RtString(v.text));
        } else if (std::strncmp(v.text, s.text, sizeof v.text) != 0) {
            // Forces termination in case the script filled the whole field.
            v.text[sizeof v.text - 1] = 0;
            setTextString(*a, RtString(v.text));
        }
    }
    // The shadow is refreshed so the next run compares against the state that was just applied.
    copyToShadow(*a);
}

}  // namespace tessary
