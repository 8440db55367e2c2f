// The UFO that flies in and hovers, and the story told in timed captions.
#pragma once

// Moves the UFO (in from the left at 3 pixels a frame until it rests at
// x 283, bobbing between y 220 and 240 all along) and draws it.
void MoveAndDrawUfo();

// Draws the caption due at frameCounter; at the end of the story sets
// frameCounter back to 0 so that it starts again.
void DrawStoryCaption();

// Counts the frame just presented.
void StepFrameCounter();
