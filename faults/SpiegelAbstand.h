#pragma once
// Distance between the observation well and the mirror image of a source
// across one fault (a: source to fault, b: observation well to fault, c:
// source to observation well; a may be negative for a source beyond the line).
float SpiegelAbstand(float a, float b, float c);
