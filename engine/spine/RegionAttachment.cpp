#include "spine/RegionAttachment.h"

#include "spine/Atlas.h"
#include "spine/Bone.h"
#include "spine/MathUtil.h"

namespace spine {

void RegionAttachment::setRegion(AtlasRegion* region)
{
    _region = region;
    const float u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
    // Texture v grows downwards. A turned region was stored a quarter turn counter-clockwise,
    // so the image's top-left corner sits at the packed area's bottom-left, and so on round.
    const float upright[8] = {u, v2, u, v, u2, v, u2, v2};
    const float turned[8] = {u2, v2, u, v2, u, v, u2, v};
    const float* chosen = region->rotate ? turned : upright;
    for (int i = 0; i < 8; ++i) {
        _uvs[i] = chosen[i];
    }
    updateOffset();
}

void RegionAttachment::updateOffset()
{
    const float originalWidth =
        static_cast<float>(_region->originalWidth > 0 ? _region->originalWidth : _region->width);
    const float originalHeight =
        static_cast<float>(_region->originalHeight > 0 ? _region->originalHeight : _region->height);
    // Attachment units per original image pixel; the packed box may be trimmed inside it.
    const float pixelX = originalWidth > 0 ? width / originalWidth * scaleX : 0;
    const float pixelY = originalHeight > 0 ? height / originalHeight * scaleY : 0;
    const float left = -width / 2 * scaleX + _region->offsetX * pixelX;
    const float bottom = -height / 2 * scaleY + _region->offsetY * pixelY;
    const float right = left + _region->width * pixelX;
    const float top = bottom + _region->height * pixelY;

    const float cosine = cosDeg(rotation);
    const float sine = sinDeg(rotation);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2) {
        _offset[i] = corners[i] * cosine - corners[i + 1] * sine + x;
        _offset[i + 1] = corners[i] * sine + corners[i + 1] * cosine + y;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* worldVertices) const
{
    const float a = bone.getA(), b = bone.getB(), c = bone.getC(), d = bone.getD();
    for (int i = 0; i < 8; i += 2) {
        const float px = _offset[i], py = _offset[i + 1];
        worldVertices[i] = a * px + b * py + bone.getWorldX();
        worldVertices[i + 1] = c * px + d * py + bone.getWorldY();
    }
}

}  // namespace spine
