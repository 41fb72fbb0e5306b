#pragma once

#include "chunkwriter.h"
#include "materialrecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hueforge::testing {

// A small model built chunk by chunk, whose every count and number a test may change: by
// default one "MDLD" with two materials, a square of four vertices drawn as two triangles
// by one part on node 1 of a two-node scene graph, in one level of detail.
struct CraftedModel {
    struct Node {
        std::int16_t child, sibling;
        std::int32_t mapOffset;
    };
    std::string form = "MDLX";
    int materials = 2;
    std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3};
    int vertices = 4;
    std::vector<std::array<float, 16>> matrices{
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}};
    std::vector<std::array<std::int32_t, 2>> map{{1, 0}, {1, 1}};
    std::vector<Node> nodes{{1, -1, 0}, {-1, -1, 8}};
    // type, node, material, vertex buffer, first vertex, vertex count, first index,
    // triangles, mouse rectangle
    std::vector<std::int32_t> part{1, 1, 1, 0, 0, 4, 0, 2, -1};
    int level = 100;
    // The chunks of the "MDLD" in order; "MATE", "INDE", "VERB", "TRAN", "AMAP", "SCEN" and
    // "LODT" are made from the fields above ("IND3" too, with 32-bit indices), "|" ends the
    // "MDLD" and starts another, any other tag is an empty chunk.
    std::vector<std::string> order{"MATE", "INDE", "VERB", "TRAN", "AMAP", "SCEN", "LODT"};
    // Called on the finished bytes, to break them in ways the fields cannot.
    std::function<void(std::vector<std::uint8_t> &)> afterwards;

    std::vector<std::uint8_t> Bytes() const
    {
        sample::Writer w;
        const auto riff = w.BeginChunk("RIFF");
        w.Raw(form.data(), 4);
        auto mdld = w.BeginChunk("MDLD");
        for (const std::string &tag : order) {
            if (tag == "|") {
                w.EndChunk(mdld);
                mdld = w.BeginChunk("MDLD");
            } else {
                WriteChunk(w, tag);
            }
        }
        w.EndChunk(mdld);
        w.EndChunk(riff);
        if (afterwards)
            afterwards(w.bytes);
        return w.bytes;
    }

    // The vertex at i: the corners of a unit square in x and z.
    static std::array<float, 3> Position(int i) { return {float(i % 2), 0, float(i / 2)}; }

private:
    void WriteChunk(sample::Writer &w, const std::string &tag) const
    {
        char name[5] = {};
        tag.copy(name, 4);
        const auto chunk = w.BeginChunk(name);
        if (tag == "MATE") {
            for (int m = 0; m < materials; ++m) {
                const MaterialRecord record;
                w.Raw(record.Bytes.data(), record.Bytes.size());
            }
        } else if (tag == "INDE" || tag == "IND3") {
            for (std::uint32_t i : indices) {
                if (tag == "IND3")
                    w.U32(i);
                else
                    w.U16(std::uint16_t(i));
            }
        } else if (tag == "VERB") {
            const auto vert = w.BeginChunk("VERT");
            for (int v = 0; v < vertices; ++v) {
                const auto p = Position(v);
                for (float f : {p[0], p[1], p[2], 0.0f, 1.0f, 0.0f, p[0], p[2]})
                    w.F32(f);
            }
            w.EndChunk(vert);
        } else if (tag == "TRAN") {
            for (const auto &m : matrices)
                for (float f : m)
                    w.F32(f);
        } else if (tag == "AMAP") {
            for (const auto &entry : map) {
                w.U32(std::uint32_t(entry[0]));
                w.U32(std::uint32_t(entry[1]));
            }
        } else if (tag == "SCEN") {
            for (const Node &node : nodes) {
                w.U16(std::uint16_t(node.child));
                w.U16(std::uint16_t(node.sibling));
                w.U32(std::uint32_t(node.mapOffset));
            }
        } else if (tag == "LODT") {
            const auto lode = w.BeginChunk("LODE");
            w.U32(std::uint32_t(level));
            const auto partChunk = w.BeginChunk("PART");
            for (std::int32_t v : part)
                w.U32(std::uint32_t(v));
            w.EndChunk(partChunk);
            w.EndChunk(lode);
        }
        w.EndChunk(chunk);
    }
};

} // namespace hueforge::testing
