// Redrawn whole every frame: a dark blue ground, one line of every pen size, single stamps, and a
// mark drawn between savecanvas and restorecanvas that must never show.
int size;
erase(16, 24, 64, 0);
for (size = 1; size <= 15; size++) {
    setpen(255, size * 16, 255 - size * 16, 0, size);
    moveto(size * 8 - 6, 4);
    lineto(size * 8 - 2, 30);
}
setpen(255, 255, 255, 0, 1);
for (size = 0; size < 20; size++) putpixel(2 + size * 6, 40);
setpen(0, 255, 0, 0, 3);
putpixel(10, 48);
setpen(0, 255, 0, 0, 8);
putpixel(30, 46);
setpen(0, 255, 0, 0, 13);
putpixel(60, 42);
// Clipped at the edges: a line from outside to outside across the corner.
setpen(255, 0, 255, 0, 2);
moveto(-20, 50);
lineto(100, 70);
savecanvas();
setpen(255, 0, 0, 0, 15);
moveto(0, 0);
lineto(119, 59);
restorecanvas();
// A second restore has nothing left to restore: this mark stays.
setpen(255, 255, 0, 0, 4);
putpixel(100, 48);
restorecanvas();
