#pragma once

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace hv {

// Appends `from`, placed by `model` and tinted by `tint`, to `into`, so that drawing `into` once with no
// transform and no tint looks like drawing `from` with them: positions are moved into place, normals
// turned as the renderer's shader turns them (by the cofactor, unnormalised), vertex colours multiplied
// by the tint, and a mirroring transform gets its triangles rewound so they still face out. Every array
// of `into` is kept filled (absent normals read as up, UVs as zero, colours as white, as the renderer
// reads them).
void AppendTransformed(Mesh& into, const Mesh& from, const glm::mat4& model, const glm::vec4& tint);

// Empties every array of a mesh, keeping their storage for the next fill.
void ClearGeometry(Mesh& mesh);

}  // namespace hv
