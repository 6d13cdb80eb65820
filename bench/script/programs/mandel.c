/* Double arithmetic: points of the Mandelbrot set on a grid. */
int mandel(int size, int limit)
{
    int x, y, k, inside;
    double cr, ci, zr, zi, t;
    inside = 0;
    for (y = 0; y < size; y++) {
        /* Each of the size x size points is iterated z = z*z + c from zero; with size 480, y = 0
           gives ci = -1.0, and x = 240 gives cr = -0.5. */
        ci = 2.0 * y / size - 1.0;
        for (x = 0; x < size; x++) {
            cr = 2.0 * x / size - 1.5;
            zr = 0.0;
            zi = 0.0;
            for (k = 0; k < limit; k++) {
                t = zr * zr - zi * zi + cr;
                zi = 2.0 * zr * zi + ci;
                zr = t;
                /* A squared modulus above 4 means the point escapes, so the loop breaks with k
                   below limit. */
                if (zr * zr + zi * zi > 4.0)
                    break;
            }
            /* k reaches limit only when no break happened, so the point counts as inside. */
            if (k == limit)
                inside++;
        }
    }
    return inside;
}

int main()
{
    FILE *out = fopen("/dev/stdout", "a");
    fprintf(out, "inside %d\n", mandel(480, 200));
    fclose(out);
    return 0;
}
