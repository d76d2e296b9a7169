// The page's canvas against a PNG screenshot of the headless host, pixel by pixel (red,
// green and blue; the canvas is opaque). Both are read through scratch canvases, so that
// the page's own canvas is only drawn from.
//
// Returns {differ, first, shown}: how many pixels differ, the first one as [x, y] or null,
// and the canvas as a data URL when any differ.
export async function compareCanvas(page, pngBase64) {
  return page.evaluate(async (data) => {
    const blob = await (await fetch(`data:image/png;base64,${data}`)).blob();
    const bitmap =
        await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const read = (source) => {
      const scratch = new OffscreenCanvas(640, 480).getContext('2d', {willReadFrequently: true});
      scratch.drawImage(source, 0, 0);
      return scratch.getImageData(0, 0, 640, 480).data;
    };
    const want = read(bitmap);
    const screen = document.getElementById('screen');
    const have = read(screen);
    let differ = 0;
    let first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
        if (first === null) first = [(i / 4) % 640, Math.floor(i / 4 / 640)];
        ++differ;
      }
    }
    return {differ, first, shown: differ ? screen.toDataURL('image/png') : null};
  }, pngBase64);
}

// Compares the canvas with the PNG again and again until they are equal or `ms` have passed.
// Returns the last comparison (differ 0 when they became equal), for the caller to report.
export async function waitForCanvas(page, pngBase64, ms) {
  const deadline = Date.now() + ms;
  let result;
  do {
    result = await compareCanvas(page, pngBase64);
    if (result.differ === 0) return result;
    await page.waitForTimeout(50);
  } while (Date.now() < deadline);
  return result;
}
