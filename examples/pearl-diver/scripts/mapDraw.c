// The mini-map at one sixteenth: pearls seen and not caught, the part of the sea in view, and the
// submarine.
int i;
int left = view.x / 16;
// Restoring gives the saved copy up: it is saved again for the next frame.
restorecanvas();
savecanvas();
setpen(255, 255, 255, 0, 2);
for (i = 0; i < 12; i++) {
    if (pearlState[i] == 1) putpixel(pearlX[i] / 16, pearlY[i] / 16);
}
setpen(155, 231, 255, 0, 1);
moveto(left, 1);
lineto(left + 39, 1);
lineto(left + 39, 28);
lineto(left, 28);
lineto(left, 1);
setpen(255, 214, 40, 0, 3);
putpixel(diver.x / 16 - 1, diver.y / 16 - 1);
