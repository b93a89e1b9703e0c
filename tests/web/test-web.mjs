// The browser test of the web build (make test-web): Debian's chromium, headless with SwiftShader's
// WebGL, driven over the DevTools protocol by puppeteer-core (never a browser of its own).
//   node tests/web/test-web.mjs [build/web]
// Serves the page on 127.0.0.1, loads it on a portrait phone-sized screen with touch and a device
// pixel ratio of 2, waits for level 1, checks a screenshot for the cabinet, plays level 1 to its
// win with touch events (the game's autoplayer names each touch: --touch-coach), reloads and
// checks the level reached and the gold kept, that a page without WebGL 2 says so, and that the
// console showed no error (and the win's analytics line). Every wait is
// bounded and says what it waited for; the exit code is 0 only when every check passed.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, serve } from './browser.mjs';
import { decodePng } from './png.mjs';
import { cabinetFigures, cabinetProblem } from './cabinet.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const artifacts = path.resolve(process.env.TBX_WEB_ARTIFACTS || path.join(root, '../web-test'));
const viewport = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const started = Date.now();

const seconds = () => ((Date.now() - started) / 1000).toFixed(1);
const step = (text) => console.log(`test-web [${seconds()} s] ${text}`);
class Failure extends Error {}
const fail = (text) => { throw new Failure(text); };

// --- waiting --------------------------------------------------------------------------------------
async function waitFor(what, timeoutSeconds, probe, describe) {
  const deadline = Date.now() + timeoutSeconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline)
      fail(`waited ${timeoutSeconds} s for ${what}; ${describe ? await describe() : 'it did not happen'}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
const status = (page) => page.evaluate(() => (window.Module && Module.tbx && Module.tbx.status) || null);

// --- the checks -----------------------------------------------------------------------------------
async function main() {
  for (const file of ['index.html', 'tamblerox.js', 'tamblerox.wasm', 'tamblerox.data'])
    if (!fs.existsSync(path.join(root, file))) fail(`${path.join(root, file)} is missing: run make web`);
  fs.mkdirSync(artifacts, { recursive: true });
  const known = fs.readFileSync(path.join(here, 'known-console-errors.txt'), 'utf8').split('\n')
    .filter((l) => l.trim() && !l.startsWith('#')).map((l) => new RegExp(l));

  const server = await serve(root);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const session = await launch();
  const { browser, chromium } = session;
  const errors = [], tolerated = [], lines = [];
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    page.on('console', (message) => {
      const text = message.text();
      lines.push(`${message.type()}: ${text}`);
      if (message.type() !== 'error') return;
      if (known.some((r) => r.test(text))) tolerated.push(text);
      else errors.push(text);
    });
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
    const reports = [], analytics = [];
    page.on('console', (message) => {
      if (message.text().startsWith('analytics {')) analytics.push(JSON.parse(message.text().slice('analytics '.length)));
      // The autoplay report: one JSON object on a line of its own.
      const text = message.text();
      if (text.startsWith('{') && text.includes('"wins"')) reports.push(JSON.parse(text));
    });

    // 1. Load, level 1.
    step(`loading ${address} in ${chromium}`);
    await page.goto(`${address}?autoplay=1&json&touch-coach`, { waitUntil: 'load', timeout: 60000 });
    const first = await waitFor('level 1 to be playing', 120, async () => {
      const s = await status(page);
      return s && s.playing === 1 && s.state === 'Play' ? s : null;
    }, async () => `the page's state is ${JSON.stringify(await status(page))}; errors: ${errors.join(' | ') || 'none'}`);
    step(`level 1 is playing (gold ${first.gold}, stars ${first.stars})`);
    // The first frame drawn hides the loading overlay; the game's start-up may reach level 1 before.
    await waitFor('the loading overlay to go once the first frame is drawn', 30,
      () => page.evaluate(() => document.getElementById('overlay').classList.contains('hidden')),
      async () => `the overlay says "${await page.evaluate(() => document.getElementById('message').textContent)}"`);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, dpr: window.devicePixelRatio,
        overlay: !document.getElementById('overlay').classList.contains('hidden') };
    });
    if (canvas.overlay) fail('the loading overlay came back over the game');
    if (Math.abs(canvas.width - canvas.cssWidth * canvas.dpr) > 1 || Math.abs(canvas.height - canvas.cssHeight * canvas.dpr) > 1)
      fail(`the canvas has ${canvas.width}x${canvas.height} pixels for ${canvas.cssWidth}x${canvas.cssHeight} CSS pixels at a pixel ratio of ${canvas.dpr}`);
    if (canvas.cssWidth !== viewport.width || canvas.cssHeight !== viewport.height)
      fail(`the canvas covers ${canvas.cssWidth}x${canvas.cssHeight} of a ${viewport.width}x${viewport.height} viewport`);

    // 2. The cabinet on screen (a few frames after the level starts, once its opening show settled).
    await new Promise((r) => setTimeout(r, 1500));
    const shotFile = path.join(artifacts, 'level1.png');
    await page.screenshot({ path: shotFile });
    const figures = cabinetFigures(decodePng(fs.readFileSync(shotFile)));
    const problem = cabinetProblem(figures);
    if (problem) fail(`the screenshot (${shotFile}) shows no cabinet: ${problem}`);
    step(`the screenshot shows the cabinet (${(100 * figures.middle.differing).toFixed(0)}% of the middle differs from the floor, ${figures.middle.colours} colours)`);

    // 3. Level 1 to its win, by touches.
    const cdp = await page.createCDPSession();
    let sent = 0, starts = 0;
    const touchTypes = { start: 'touchStart', move: 'touchMove', end: 'touchEnd' };
    const report = await waitFor('level 1 to be won by touch', 300, async () => {
      if (reports.length) return reports[0];
      const touches = await page.evaluate(() => (Module.tbx && Module.tbx.touches) || []);
      for (const t of touches) {
        if (t.seq <= sent) continue;
        await cdp.send('Input.dispatchTouchEvent', {
          type: touchTypes[t.kind],
          touchPoints: t.kind === 'end' ? [] : [{ x: t.x, y: t.y, id: 1, radiusX: 1, radiusY: 1, force: 1 }],
        });
        if (t.kind === 'start') starts++;
        sent = t.seq;
      }
      if (touches.length) await page.evaluate((seq) => { Module.tbx.touchAck = seq; }, sent);
      return null;
    }, async () => `${sent} touches sent (${starts} presses); the page's state is ${JSON.stringify(await status(page))}`);
    if (report.wins !== 1 || report.timeouts !== 0 || report.stalls !== 0)
      fail(`level 1 was not won by touch: ${JSON.stringify(report)}`);
    if (starts < report.moves) fail(`${report.moves} moves from only ${starts} touch presses: the moves did not come from the touches`);
    await waitFor('the analytics line of the win in the console', 30,
      () => analytics.find((a) => a.event.startsWith('GameSuccess:1:')),
      () => `the analytics lines: ${analytics.map((a) => a.event).join(', ') || 'none'}`);
    step(`level 1 won by ${sent} touch events (${starts} presses, ${report.moves} moves, ${report.refused} refused)`);

    // 4. What the win left, saved: wait for the next level, then for the store's copy in IndexedDB.
    const after = await waitFor('level 2 to be reached', 60, async () => {
      const s = await status(page);
      return s && s.level === 2 && s.playing === 2 ? s : null;
    }, async () => `the page's state is ${JSON.stringify(await status(page))}`);
    // The change of level is committed within a frame and copied out by the sync that commit
    // starts; it may have happened in the autoplayer's last frames (collecting the settlement),
    // its sync finished by now. A few frames on, with no sync running, IndexedDB holds it.
    await waitFor('the store to be copied to IndexedDB', 30, async () => {
      const s = await status(page);
      return s && s.frame >= after.frame + 5 &&
        (await page.evaluate(() => Module.tbx.synced > 0 && Module.tbxSyncIdle()));
    });
    const saved = await status(page);
    step(`level ${saved.level} reached with ${saved.gold} gold; the store is in IndexedDB`);

    // 5. A new visit: the same level and gold.
    await page.goto(address, { waitUntil: 'load', timeout: 60000 });
    // A level shown is enough: its begin window may hold it paused.
    const again = await waitFor('the reloaded page to show a level', 120, async () => {
      const s = await status(page);
      return s && s.playing > 0 && (s.state === 'Play' || s.state === 'Pause') ? s : null;
    }, async () => `the page's state is ${JSON.stringify(await status(page))}`);
    if (again.level !== saved.level || again.playing !== saved.level)
      fail(`after the reload the game is at level ${again.level} (playing ${again.playing}), not ${saved.level}`);
    if (again.gold !== saved.gold || again.stars !== saved.stars)
      fail(`after the reload the game has ${again.gold} gold and ${again.stars} stars, not ${saved.gold} and ${saved.stars}`);
    step(`after the reload: level ${again.level}, ${again.gold} gold, ${again.stars} stars`);
    void after;

    // 6. A browser without WebGL 2 gets a plain message, and the game is not even downloaded.
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const requested = [];
    bare.on('request', (r) => requested.push(r.url()));
    await bare.goto(address, { waitUntil: 'load', timeout: 60000 });
    const shown = await bare.evaluate(() => document.getElementById('message').textContent);
    if (!/WebGL 2/.test(shown)) fail(`without WebGL 2 the page says "${shown}"`);
    if (requested.some((u) => u.endsWith('.wasm') || u.endsWith('tamblerox.js')))
      fail('without WebGL 2 the page still downloads the game');
    await bare.close();
    step('without WebGL 2 the page says so');

    // 7. The console.
    if (tolerated.length) step(`known console errors (gaps of the game, listed in known-console-errors.txt): ${[...new Set(tolerated)].length} kinds`);
    if (errors.length) fail(`the console showed ${errors.length} error(s):\n  ${[...new Set(errors)].join('\n  ')}`);
    step('passed');
  } finally {
    fs.writeFileSync(path.join(artifacts, 'console.log'), lines.join('\n') + '\n');
    await session.close();
    server.close();
  }
}

const watchdog = setTimeout(() => { console.error('test-web: FAILED: the whole test took over 15 minutes'); process.exit(1); }, 15 * 60 * 1000);
main().then(() => { clearTimeout(watchdog); process.exit(0); }, (error) => {
  console.error(`test-web: FAILED: ${error instanceof Failure ? error.message : error.stack}`);
  console.error(`test-web: the console of the run: ${path.join(artifacts, 'console.log')}`);
  process.exit(1);
});
