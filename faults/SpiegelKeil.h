#pragma once
// Two faults: parallel or a wedge, and the wedge's angle and well count.
// Shared by the image wells of one and of two wells, so that both passes of a
// two-well run can be made to agree.

// Both wells have the same sum of distances to the two faults.
bool ZweiStoerungenParallel(float p1, float p2, float m1, float m2);

struct KeilWinkel {
    float x1 = 0, x2 = 0; // separations of the wells along fault 1 and fault 2
    float cosbeta = 0; // clamped into [-1, 1]
    bool imBereich = false; // the cosine was in [-1, 1] before the clamp
    float betages = 0; // angle between the faults, degrees
    bool negativ = false; // a squared separation was negative beyond the tolerance
};

// p: pulse well to faults 1 and 2, m: observation well to them, r0: the
// distance between the wells.
KeilWinkel KeilWinkelBerechnen(float p1, float p2, float m1, float m2, float r0);

// Wells of the wedge (the well and its images) for an angle: 7 at 30 degrees
// or less down to 2 above 160.
int KeilBohrungen(float betages);
