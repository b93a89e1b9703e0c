// Whether a screenshot shows the level's cabinet: the pixel properties the browser test checks.
// The scene is warm throughout (wall, floor and wood), so colour alone says little; what the
// cabinet adds is structure where it stands: in the middle of the screen many pixels differ from
// the floor beside it (faces, drawer fronts, their edges and goods), in many colours, while the
// floor strips left and right of it stay plain.
export function cabinetFigures({ width, height, data }) {
  const at = (x, y) => { const o = (y * width + x) * 4; return [data[o], data[o + 1], data[o + 2]]; };
  const quantize = ([r, g, b]) => ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
  const box = (x0, y0, x1, y1, visit) => {
    for (let y = Math.floor(y0 * height); y < Math.floor(y1 * height); y++)
      for (let x = Math.floor(x0 * width); x < Math.floor(x1 * width); x++) visit(at(x, y));
  };
  // The floor's colour: the commonest in the strips beside the cabinet.
  const counts = new Map();
  const strip = (p) => { const q = quantize(p); counts.set(q, (counts.get(q) || 0) + 1); };
  box(0.0, 0.6, 0.08, 0.72, strip);
  box(0.92, 0.6, 1.0, 0.72, strip);
  let floorKey = 0, floorCount = -1;
  for (const [k, n] of counts) if (n > floorCount) { floorKey = k; floorCount = n; }
  const floor = [((floorKey >> 8) & 15) * 16 + 8, ((floorKey >> 4) & 15) * 16 + 8, (floorKey & 15) * 16 + 8];
  const differs = (p) => Math.abs(p[0] - floor[0]) + Math.abs(p[1] - floor[1]) + Math.abs(p[2] - floor[2]) > 36;
  const measure = (x0, y0, x1, y1) => {
    let n = 0, off = 0;
    const colours = new Set();
    box(x0, y0, x1, y1, (p) => { n++; if (differs(p)) off++; colours.add(quantize(p)); });
    return { differing: off / Math.max(1, n), colours: colours.size };
  };
  return {
    floor,
    middle: measure(0.25, 0.45, 0.75, 0.72),
    sides: measure(0.0, 0.6, 0.08, 0.72),
  };
}

// Nothing when the figures show a cabinet; otherwise why not.
export function cabinetProblem(figures) {
  const { middle, sides } = figures;
  const problems = [];
  if (middle.differing < 0.3) problems.push(`only ${(100 * middle.differing).toFixed(1)}% of the middle differs from the floor (want >= 30%)`);
  if (middle.colours < 40) problems.push(`the middle has ${middle.colours} colours (want >= 40)`);
  if (sides.differing > 0.2) problems.push(`${(100 * sides.differing).toFixed(1)}% of the floor strips differ from the floor (want <= 20%): no plain floor beside a cabinet`);
  return problems.length ? problems.join('; ') : null;
}
