/* Structs walked through pointers, with double arithmetic: the n-body simulation of five planets. */
struct Body {
    /* The mass is stored already scaled by 4π², so the force code can use it directly. */
    double x, y, z, vx, vy, vz, mass;
};

struct Body bodies[5];

/* Velocities are given per day and multiplied by 365.24, so they become per year. */
void setBody(int i, double x, double y, double z, double vx, double vy, double vz, double mass)
{
    struct Body *b = &bodies[i];
    double days = 365.24;
    double solar = 4.0 * 3.141592653589793 * 3.141592653589793;
    b->x = x;
    b->y = y;
    b->z = z;
    b->vx = vx * days;
    b->vy = vy * days;
    b->vz = vz * days;
    b->mass = mass * solar;
}

void advance(double dt)
{
    int i, j;
    struct Body *a, *b;
    double dx, dy, dz, d2, mag;
    for (i = 0; i < 5; i++) {
        a = &bodies[i];
        /* Starting j at i + 1 visits each of the 10 pairs once, and both bodies of a pair are
           updated from the same dx, dy, dz. */
        for (j = i + 1; j < 5; j++) {
            b = &bodies[j];
            dx = a->x - b->x;
            dy = a->y - b->y;
            dz = a->z - b->z;
            d2 = dx * dx + dy * dy + dz * dz;
            /* mag is dt / d³, so dx * mass * mag is the step's velocity change along x, with the
               inverse-square pull spread over the unit direction. */
            mag = dt / (d2 * sqrt(d2));
            /* Equal and opposite changes: a moves towards b by b's mass, and b towards a by a's
               mass. */
            a->vx -= dx * b->mass * mag;
            a->vy -= dy * b->mass * mag;
            a->vz -= dz * b->mass * mag;
            b->vx += dx * a->mass * mag;
            b->vy += dy * a->mass * mag;
            b->vz += dz * a->mass * mag;
        }
    }
    /* Positions move only after every velocity has been updated, so they use this step's new
       velocities. */
    for (i = 0; i < 5; i++) {
        a = &bodies[i];
        a->x += dt * a->vx;
        a->y += dt * a->vy;
        a->z += dt * a->vz;
    }
}

/* Total energy is each body's kinetic energy minus the potential of each pair, counted once. */
double energy()
{
    int i, j;
    struct Body *a, *b;
    double e, dx, dy, dz;
    e = 0.0;
    for (i = 0; i < 5; i++) {
        a = &bodies[i];
        e += 0.5 * a->mass * (a->vx * a->vx + a->vy * a->vy + a->vz * a->vz);
        for (j = i + 1; j < 5; j++) {
            b = &bodies[j];
            dx = a->x - b->x;
            dy = a->y - b->y;
            dz = a->z - b->z;
            e -= a->mass * b->mass / sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
    return e;
}

/* Sets body 0's velocity to cancel the summed momentum of all bodies; dividing by 4π² works
   because body 0's stored mass is 1.0 times that factor. */
void offsetMomentum()
{
    int i;
    double px, py, pz, solar;
    px = 0.0;
    py = 0.0;
    pz = 0.0;
    for (i = 0; i < 5; i++) {
        px += bodies[i].vx * bodies[i].mass;
        py += bodies[i].vy * bodies[i].mass;
        pz += bodies[i].vz * bodies[i].mass;
    }
    solar = 4.0 * 3.141592653589793 * 3.141592653589793;
    bodies[0].vx = -px / solar;
    bodies[0].vy = -py / solar;
    bodies[0].vz = -pz / solar;
}

int main()
{
    FILE *out = fopen("/dev/stdout", "a");
    int step;
    setBody(0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    setBody(1, 4.84143144246472090e+00, -1.16032004402742839e+00, -1.03622044471123109e-01,
            1.66007664274403694e-03, 7.69901118419740425e-03, -6.90460016972063023e-05,
            9.54791938424326609e-04);
    setBody(2, 8.34336671824457987e+00, 4.12479856412430479e+00, -4.03523417114321381e-01,
            -2.76742510726862411e-03, 4.99852801234917238e-03, 2.30417297573763929e-05,
            2.85885980666130812e-04);
    setBody(3, 1.28943695621391310e+01, -1.51111514016986312e+01, -2.23307578892655734e-01,
            2.96460137564761618e-03, 2.37847173959480950e-03, -2.96589568540237556e-05,
            4.36624404335156298e-05);
    setBody(4, 1.53796971148509165e+01, -2.59193146099879641e+01, 1.79258772950371181e-01,
            2.68067772490389322e-03, 1.62824170038242295e-03, -9.51592254519715870e-05,
            5.15138902046611451e-05);
    /* Runs before the first energy print, so both printed energies describe the same momentum-free
       system. */
    offsetMomentum();
    fprintf(out, "energy %.9f\n", energy());
    /* 250000 steps of 0.01; the two energies printed before and after show the drift over the run. */
    for (step = 0; step < 250000; step++)
        advance(0.01);
    fprintf(out, "energy %.9f\n", energy());
    fclose(out);
    return 0;
}
