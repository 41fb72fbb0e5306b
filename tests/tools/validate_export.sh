#!/bin/sh
# Exports generated models with meshes (FSX and Prepar3D, each as .gltf and .glb) and runs the
# Khronos glTF validator on them. Usage: validate_export.sh MDLGEN EXPORT VALIDATOR_FOLDER
set -eu
mdlgen=$1 export=$2 validator=$3
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$validator/package.json" ]; then
    echo "the glTF validator is not installed in $validator (tools/dev.sh test installs it)"
    # In CI nothing is skipped.
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mdlgen" --meshes "$work/fsx.mdl"
"$mdlgen" --meshes --p3d "$work/p3d.mdl"
for model in fsx p3d; do
    for ext in gltf glb; do
        "$export" -o "$work/$model.$ext" "$work/$model.mdl"
    done
    "$export" --lod 2 -o "$work/$model-lod2.glb" "$work/$model.mdl"
done
GLTF_VALIDATOR="$validator" node "$here/validate_gltf.js" "$work"/*.gltf "$work"/*.glb
