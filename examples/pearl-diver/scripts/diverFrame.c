// Every frame: swim to the clicked point or coast to a halt in the water, stay inside the sea,
// face the way the submarine moves, come out of the flicker of a sting, and bring the view along.
if (steering && !diveOver) {
    double d = distance(x, y, targetX, targetY);
    if (d < 4) {
        steering = 0;
    } else {
        double a = degtorad(direction(x, y, targetX, targetY));
        double speed = min(4, d / 12 + 1);
        xvelocity = cos(a) * speed;
        yvelocity = -sin(a) * speed;
    }
} else {
    xvelocity = approach(xvelocity * 0.94, 0, 0.02);
    yvelocity = approach(yvelocity * 0.94, 0, 0.02);
}
if (x < 40 && xvelocity < 0) xvelocity = 0;
if (x > 2520 && xvelocity > 0) xvelocity = 0;
if (y < 40 && yvelocity < 0) yvelocity = 0;
if (y > 380 && yvelocity > 0) yvelocity = 0;
x = limit(x, 40, 2520);
y = limit(y, 40, 380);
if (xvelocity > 0.3 && animindex == 1) ChangeAnimation("Event Actor", "right", NO_CHANGE);
if (xvelocity < -0.3 && animindex == 0) ChangeAnimation("Event Actor", "left", NO_CHANGE);
transp = approach(transp, 0, 0.025);
view.x = round(approach(view.x, limit(x - 320, 0, 2560 - 640), 8));
// The sea's backdrop stays behind the view; the HUD is the view's own, above everything in the world.
water.x = view.x;
