// The web benchmark (make bench-web): the same scripted play, in the browser and on the desktop,
// on this machine. The autoplayer plays LEVELS levels (default 3) from a fresh store with a fixed
// seed at 540x960 (a pixel ratio of 1) and reports the game's frame times by kind; the page also
// times the browser's animation frames, which include what the game's frame leaves to the GPU
// process (SwiftShader here). Desktop: SDL's offscreen driver (Mesa llvmpipe), the release build.
// Then both again with --headless (the null renderer): the game's own work, WebAssembly against
// native code, without either software rasteriser.
//   node tests/web/bench-web.mjs build/web build/release/bin/tamblerox
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from './browser.mjs';

const root = path.resolve(process.argv[2] || 'build/web');
const desktop = path.resolve(process.argv[3] || 'build/release/bin/tamblerox');
const levels = Number(process.env.LEVELS || 3);
const seed = 7;

function row(name, r) {
  const f = (x) => x.toFixed(2).padStart(7);
  return `${name.padEnd(26)} ${f(r.frame_ms_mean)} ${f(r.frame_ms_max)} ${f(r.steady.ms_mean)} ${f(r.busy.ms_mean)}` +
    ` ${f(r.level_change.ms_mean)} ${String(r.frames).padStart(7)} ${r.wins}/${r.levels}`;
}

async function browserRun(extra = '') {
  const server = await serve(root);
  const session = await launch();
  try {
    const page = await session.browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    const reports = [];
    page.on('console', (m) => {
      const t = m.text();
      if (t.startsWith('{') && t.includes('"wins"')) reports.push(JSON.parse(t));
    });
    // The page's animation frames, timed from the page itself.
    await page.evaluateOnNewDocument(() => {
      window.tbxFrames = [];
      let last = 0;
      const tick = (now) => { if (last) window.tbxFrames.push(now - last); last = now; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/?autoplay=${levels}&json&seed=${seed}${extra}`);
    const deadline = Date.now() + 15 * 60 * 1000;
    while (!reports.length) {
      if (Date.now() > deadline) throw new Error('the browser run gave no report within 15 minutes');
      await new Promise((r) => setTimeout(r, 200));
    }
    const frames = await page.evaluate(() => window.tbxFrames.slice());
    return { report: reports[0], frames };
  } finally {
    await session.close();
    server.close();
  }
}

function desktopRun(extra = []) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tamblerox-bench-'));
  try {
    const out = execFileSync(desktop, ['--autoplay', String(levels), '--json', '--seed', String(seed), '--size', '540x960',
      '--data-dir', data, ...extra], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return JSON.parse(out.trim().split('\n').filter((l) => l.startsWith('{')).pop());
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

const web = await browserRun();
const native = desktopRun();
const sorted = web.frames.slice().sort((a, b) => a - b);
const pct = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] || 0;
console.log(`scripted play of ${levels} levels (seed ${seed}, 540x960), the game's frame in ms:`);
console.log(`${''.padEnd(26)}    mean     max  steady    busy  change  frames  won`);
console.log(row('browser (SwiftShader)', web.report));
console.log(row('desktop (llvmpipe)', native));
console.log(`browser animation frames: ${sorted.length}, median ${pct(0.5).toFixed(2)} ms, 95th ${pct(0.95).toFixed(2)} ms, worst ${pct(1).toFixed(2)} ms`);
console.log(`browser / desktop, mean game frame: ${(web.report.frame_ms_mean / native.frame_ms_mean).toFixed(2)}x`);
const webHeadless = await browserRun('&headless');
const nativeHeadless = desktopRun(['--headless']);
console.log(row('browser, --headless', webHeadless.report));
console.log(row('desktop, --headless', nativeHeadless));
console.log(`browser / desktop, mean game frame, --headless: ${(webHeadless.report.frame_ms_mean / nativeHeadless.frame_ms_mean).toFixed(2)}x`);
