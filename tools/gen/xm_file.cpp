// FastTracker 2 extended modules in the published XM layout.
#include "xm_file.h"

#include "file_util.h"

namespace {

// Serialises a module in one pass: the header and order table, then each pattern with its packed
// cells, then each instrument followed at once by its sample header and sample data. Patterns are
// packed into a buffer of their own first, because their byte size has to precede them. The sizes
// written as plain numbers must match the fields put out after them, since a reader uses them to
// find the next block.
void PackCell(const XmCell& c, std::vector<uint8_t>* out) {
    // The bare form needs no flag byte: a note is at most 97, so its top bit is clear, while a
    // flag byte has it set.
    if (c.note && c.instrument && c.volume && c.effect && c.param) {
        out->insert(out->end(), {c.note, c.instrument, c.volume, c.effect, c.param});
        return;
    }
    // Packed form: a flag byte saying which fields follow.
    uint8_t flags = 0x80;
    if (c.note)
        flags |= 0x01;
    if (c.instrument)
        flags |= 0x02;
    if (c.volume)
        flags |= 0x04;
    if (c.effect)
        flags |= 0x08;
    if (c.param)
        flags |= 0x10;
    // Note 49 with instrument 1 gives 0x83, 49, 1; an empty cell is the single byte 0x80.
    out->push_back(flags);
    if (c.note)
        out->push_back(c.note);
    if (c.instrument)
        out->push_back(c.instrument);
    if (c.volume)
        out->push_back(c.volume);
    if (c.effect)
        out->push_back(c.effect);
    if (c.param)
        out->push_back(c.param);
}

void PutEnvelope(const XmEnvelope& e, std::vector<uint8_t>* out) {
    // The table has a fixed 48 bytes, so unused points are zero-filled and points past the twelfth
    // are dropped.
    for (size_t i = 0; i < 12; ++i) {
        PutU16(out, i < e.points.size() ? e.points[i].first : 0);
        PutU16(out, i < e.points.size() ? e.points[i].second : 0);
    }
}

uint8_t EnvelopeType(const XmEnvelope& e) {
    if (e.points.empty())
        return 0;
    uint8_t type = 0x01;
    if (e.sustain >= 0)
        type |= 0x02;
    // A loop needs both ends; with only one set, the loop bit stays clear.
    if (e.loopStart >= 0 && e.loopEnd >= 0)
        type |= 0x04;
    return type;
}

} // namespace

std::vector<uint8_t> EncodeXm(const XmModule& m) {
    std::vector<uint8_t> out;
    PutText(&out, "Extended Module: ", 17);
    PutText(&out, m.name, 20);
    PutU8(&out, 0x1A);
    PutText(&out, "tarnwick asset_gen", 20);
    PutU16(&out, 0x0104);
    // 4 for this field, 16 for the eight 16-bit fields and 256 for the order table.
    PutU32(&out, 276); // header size, counted from this field
    PutU16(&out, (uint32_t)m.order.size());
    PutU16(&out, (uint32_t)m.restart);
    PutU16(&out, (uint32_t)m.channels);
    PutU16(&out, (uint32_t)m.patterns.size());
    PutU16(&out, (uint32_t)m.instruments.size());
    PutU16(&out, 1); // linear frequency table
    PutU16(&out, (uint32_t)m.speed);
    PutU16(&out, (uint32_t)m.bpm);
    for (size_t i = 0; i < 256; ++i)
        PutU8(&out, i < m.order.size() ? m.order[i] : 0);

    for (const XmPattern& p : m.patterns) {
        std::vector<uint8_t> packed;
        for (const XmCell& c : p.cells)
            PackCell(c, &packed);
        // The pattern header's length: 4 + 1 + 2 + 2 bytes, without the packed data.
        PutU32(&out, 9);
        PutU8(&out, 0);
        PutU16(&out, (uint32_t)p.rows);
        PutU16(&out, (uint32_t)packed.size());
        out.insert(out.end(), packed.begin(), packed.end());
    }

    for (const XmInstrument& ins : m.instruments) {
        // Covers everything from this field through the 22 zero bytes before the sample header.
        PutU32(&out, 263);
        PutText(&out, ins.name, 22);
        PutU8(&out, 0);
        PutU16(&out, 1); // one sample
        PutU32(&out, 40);
        for (int i = 0; i < 96; ++i)
            PutU8(&out, 0); // every note plays sample 0
        PutEnvelope(ins.volume, &out);
        PutEnvelope(XmEnvelope(), &out);
        PutU8(&out, (uint32_t)ins.volume.points.size());
        PutU8(&out, 0);
        // An unset index of -1 is stored as 0; the type byte's bits tell it from a real point 0.
        PutU8(&out, (uint32_t)(ins.volume.sustain < 0 ? 0 : ins.volume.sustain));
        PutU8(&out, (uint32_t)(ins.volume.loopStart < 0 ? 0 : ins.volume.loopStart));
        PutU8(&out, (uint32_t)(ins.volume.loopEnd < 0 ? 0 : ins.volume.loopEnd));
        PutU8(&out, 0);
        PutU8(&out, 0);
        PutU8(&out, 0);
        PutU8(&out, EnvelopeType(ins.volume));
        PutU8(&out, 0);
        PutU8(&out, ins.vibratoType);
        PutU8(&out, ins.vibratoSweep);
        PutU8(&out, ins.vibratoDepth);
        PutU8(&out, ins.vibratoRate);
        PutU16(&out, ins.fadeout);
        for (int i = 0; i < 22; ++i)
            PutU8(&out, 0);

        const XmSample& s = ins.sample;
        PutU32(&out, (uint32_t)s.data.size() * 2); // lengths in bytes for 16-bit data
        PutU32(&out, s.loopLength ? s.loopStart * 2 : 0);
        PutU32(&out, s.loopLength * 2);
        PutU8(&out, s.volume);
        PutU8(&out, (uint8_t)s.finetune);
        PutU8(&out, (s.loopLength ? 0x01 : 0x00) | 0x10); // forward loop, 16-bit
        PutU8(&out, s.panning);
        PutU8(&out, (uint8_t)s.relativeNote);
        PutU8(&out, 0);
        PutText(&out, s.name, 22);
        int16_t previous = 0;
        for (int16_t v : s.data) {
            // Each value is stored as its difference from the last, wrapping at 16 bits: 30000
            // then -30000 stores 5536, and adding that back wraps to -30000.
            PutU16(&out, (uint16_t)(v - previous));
            previous = v;
        }
    }
    return out;
}
