// Held arrow key: thrust down, up to a top speed; the keys take over from a click.
if (!diveOver) {
    yvelocity = limit(yvelocity + 0.5, -4.5, 4.5);
    steering = 0;
}
