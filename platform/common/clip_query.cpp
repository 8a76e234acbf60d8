// Reading back the clip rectangle that setClip and resetClip leave in force.
#include "platform/common/common_state.h"

ClipBounds currentClip() {
    const ClipRect& clip = commonState().clip;
    return {clip.left, clip.top, clip.right, clip.bottom};
}
