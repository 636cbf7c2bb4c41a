<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>Assessment</name>
    <message>
        <source>Параметр Fo введен некорректно.</source>
        <translation>Fo is not valid.</translation>
    </message>
    <message>
        <source>Коэффициент масштабирования m = %1. Разрешение %2 x %3.</source>
        <translation>Scale factor m = %1. Resolution %2 x %3.</translation>
    </message>
    <message>
        <source>Распознавание хорошее.</source>
        <translation>Recognition is good.</translation>
    </message>
    <message>
        <source>Коэффициент масштабирования (m = %1) в пределах от 0.2 до 1.15. Разрешение %2 x %3.</source>
        <translation>Scale factor (m = %1) is between 0.2 and 1.15. Resolution %2 x %3.</translation>
    </message>
    <message>
        <source>Распознавание удовлетворительное.</source>
        <translation>Recognition is fair.</translation>
    </message>
    <message>
        <source>Коэффициент масштабирования (m = %1) в пределах от 1.15 до 1.25. Разрешение %2 x %3.</source>
        <translation>Scale factor (m = %1) is between 1.15 and 1.25. Resolution %2 x %3.</translation>
    </message>
    <message>
        <source>Распознавание приемлемое, но возможно ухудшение.</source>
        <translation>Recognition is acceptable but may degrade.</translation>
    </message>
    <message>
        <source>Коэффициент масштабирования (m = %1) в пределах от 1.25 до 1.35. Разрешение %2 x %3.</source>
        <translation>Scale factor (m = %1) is between 1.25 and 1.35. Resolution %2 x %3.</translation>
    </message>
    <message>
        <source>Распознавание плохое.</source>
        <translation>Recognition is poor.</translation>
    </message>
    <message>
        <source>Коэффициент масштабирования (m = %1) в пределах от 1.35 до 2. Разрешение %2 x %3.</source>
        <translation>Scale factor (m = %1) is between 1.35 and 2. Resolution %2 x %3.</translation>
    </message>
    <message>
        <source>Слишком большие углы камеры.</source>
        <translation>Camera angles are too large.</translation>
    </message>
    <message>
        <source>Уменьшите h(H) или увеличьте L.</source>
        <translation>Reduce h(H) or increase L.</translation>
    </message>
    <message>
        <source>Максимально допустимый угол %1 градусов.</source>
        <translation>The largest allowed angle is %1 degrees.</translation>
    </message>
    <message>
        <source>Слишком большой угол по горизонтали (%1).</source>
        <translation>Horizontal angle too large (%1).</translation>
    </message>
    <message>
        <source>Уменьшите h или увеличьте L.</source>
        <translation>Reduce h or increase L.</translation>
    </message>
    <message>
        <source>Слишком большой угол по вертикали (%1).</source>
        <translation>Vertical angle too large (%1).</translation>
    </message>
    <message>
        <source>Уменьшите H или увеличьте L.</source>
        <translation>Reduce H or increase L.</translation>
    </message>
    <message>
        <source>Необходимая частота оцифровки (%1) больше %2.</source>
        <translation>The needed digitising rate (%1) is above %2.</translation>
    </message>
    <message>
        <source>Уменьшите N или V, или увеличьте dL</source>
        <translation>Reduce N or V, or increase dL</translation>
    </message>
    <message>
        <source>(dL - длина пути успешного распознавания).</source>
        <translation>(dL is the length of the recognition path).</translation>
    </message>
</context>
<context>
    <name>CameraData</name>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1; файл пропущен</source>
        <translation>%1; file skipped</translation>
    </message>
    <message>
        <source>ожидался объект в фигурных скобках</source>
        <translation>an object in curly braces was expected</translation>
    </message>
    <message>
        <source>формат %1 не тот (нужен %2)</source>
        <translation>wrong format %1 (%2 needed)</translation>
    </message>
    <message>
        <source>версия %1 не поддерживается (нужна %2)</source>
        <translation>version %1 is not supported (%2 needed)</translation>
    </message>
    <message>
        <source>нет списка %1</source>
        <translation>no list %1</translation>
    </message>
    <message>
        <source>файл больше %1 байт</source>
        <translation>file larger than %1 bytes</translation>
    </message>
    <message>
        <source>не удалось прочитать файл</source>
        <translation>could not read the file</translation>
    </message>
    <message>
        <source>код %1 уже занят</source>
        <translation>id %1 is taken already</translation>
    </message>
    <message>
        <source>%1: %2; пропущен</source>
        <translation>%1: %2; skipped</translation>
    </message>
    <message>
        <source>%1: задан больше одного раза, взято последнее значение</source>
        <translation>%1: given more than once, the last value is taken</translation>
    </message>
    <message>
        <source>%1 должно быть числом от %2 до %3</source>
        <translation>%1 must be a number from %2 to %3</translation>
    </message>
    <message>
        <source>неизвестный член %1</source>
        <translation>unknown member %1</translation>
    </message>
    <message>
        <source>нужны код («id») и название («name»)</source>
        <translation>an id (&quot;id&quot;) and a name (&quot;name&quot;) are needed</translation>
    </message>
    <message>
        <source>код («id») может содержать только латинские буквы, цифры, «-» и «_»</source>
        <translation>the id (&quot;id&quot;) may hold only Latin letters, digits, &quot;-&quot; and &quot;_&quot;</translation>
    </message>
    <message>
        <source>%1 должно быть целым числом пикселей от 1 до %2</source>
        <translation>%1 must be a whole number of pixels from 1 to %2</translation>
    </message>
    <message>
        <source>нужен ровно один из «pixelUm» (размер пикселя) и «sensorMm» (активная область)</source>
        <translation>exactly one of &quot;pixelUm&quot; (pixel size) and &quot;sensorMm&quot; (active area) is needed</translation>
    </message>
    <message>
        <source>«pixelUm» должно быть числом или парой [ширина, высота] от %1 до %2 мкм</source>
        <translation>&quot;pixelUm&quot; must be a number or a pair [width, height] from %1 to %2 µm</translation>
    </message>
    <message>
        <source>«sensorMm» должно быть парой [ширина, высота] от %1 до %2 мм</source>
        <translation>&quot;sensorMm&quot; must be a pair [width, height] from %1 to %2 mm</translation>
    </message>
    <message>
        <source>«scan» должно быть «progressive» или «interlaced»</source>
        <translation>&quot;scan&quot; must be &quot;progressive&quot; or &quot;interlaced&quot;</translation>
    </message>
    <message>
        <source>«shutter» должно быть «global» или «rolling»</source>
        <translation>&quot;shutter&quot; must be &quot;global&quot; or &quot;rolling&quot;</translation>
    </message>
    <message>
        <source>«lens» должно быть фокусным расстоянием в мм (8) или диапазоном {&quot;min&quot;: 2.8, &quot;max&quot;: 12}, не больше %1 мм</source>
        <translation>&quot;lens&quot; must be a focal length in mm (8) or a range {&quot;min&quot;: 2.8, &quot;max&quot;: 12}, at most %1 mm</translation>
    </message>
    <message>
        <source>«aperture» должно быть числом или парой [широкий угол, длинный фокус] больше 0 и не больше %1</source>
        <translation>&quot;aperture&quot; must be a number or a pair [wide, tele] above 0 and at most %1</translation>
    </message>
    <message>
        <source>камера %1</source>
        <translation>camera %1</translation>
    </message>
    <message>
        <source>камера %1 не найдена в каталоге, взяты значения из файла площадки</source>
        <translation>camera %1 is not in the catalogue, the values from the site file are used</translation>
    </message>
    <message>
        <source>нужны «id», «wideMm» и, если есть, «squareMm»</source>
        <translation>&quot;id&quot;, &quot;wideMm&quot; and, where there is one, &quot;squareMm&quot; are needed</translation>
    </message>
    <message>
        <source>формат %1</source>
        <translation>format %1</translation>
    </message>
</context>
<context>
    <name>Changes</name>
    <message>
        <source>%1–%2 м, %3</source>
        <translation>%1–%2 m, %3</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 мм</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>%1–%2 мм</source>
        <translation>%1–%2 mm</translation>
    </message>
    <message>
        <source>от %1 мм</source>
        <translation>from %1 mm</translation>
    </message>
    <message>
        <source>до %1 мм</source>
        <translation>up to %1 mm</translation>
    </message>
    <message>
        <source>Фокусное расстояние: выставить %1 (при %2 мм: %3)</source>
        <translation>Focal length: set %1 (at %2 mm: %3)</translation>
    </message>
    <message>
        <source>Нужен другой объектив: фокусное расстояние %1 (при %2 мм: %3)</source>
        <translation>Another lens is needed: focal length %1 (at %2 mm: %3)</translation>
    </message>
    <message>
        <source>Ни одно изменение одного или двух параметров не даёт чтения: для этого места нужна другая камера.</source>
        <translation>No change of one or two settings makes the plates read: this site needs another camera.</translation>
    </message>
    <message>
        <source>выдержка авто (%1 с)</source>
        <translation>automatic shutter (%1 s)</translation>
    </message>
    <message>
        <source>выдержка %1 с</source>
        <translation>shutter %1 s</translation>
    </message>
    <message>
        <source>фокусное расстояние %1 мм</source>
        <translation>focal length %1 mm</translation>
    </message>
    <message>
        <source>диафрагма %1</source>
        <translation>aperture %1</translation>
    </message>
    <message>
        <source>фокусировка на оптимальную точку</source>
        <translation>focus on the optimum point</translation>
    </message>
    <message>
        <source>фокусировка на %1 м</source>
        <translation>focus at %1 m</translation>
    </message>
    <message>
        <source>высота камеры H = %1 м</source>
        <translation>mounting height H = %1 m</translation>
    </message>
    <message>
        <source>расстояние L = %1 м</source>
        <translation>distance L = %1 m</translation>
    </message>
</context>
<context>
    <name>CheckData</name>
    <message>
        <source>не закрыт объект (нет «}»)</source>
        <translation>object not closed (no &quot;}&quot;)</translation>
    </message>
    <message>
        <source>нет двоеточия после имени</source>
        <translation>no colon after a name</translation>
    </message>
    <message>
        <source>не закрыт список (нет «]»)</source>
        <translation>list not closed (no &quot;]&quot;)</translation>
    </message>
    <message>
        <source>нет запятой между значениями</source>
        <translation>no comma between values</translation>
    </message>
    <message>
        <source>недопустимое значение</source>
        <translation>invalid value</translation>
    </message>
    <message>
        <source>файл обрывается на числе</source>
        <translation>the file ends inside a number</translation>
    </message>
    <message>
        <source>недопустимое число</source>
        <translation>invalid number</translation>
    </message>
    <message>
        <source>недопустимая последовательность с «\»</source>
        <translation>invalid escape sequence with &quot;\&quot;</translation>
    </message>
    <message>
        <source>текст не в кодировке UTF-8</source>
        <translation>text not in UTF-8</translation>
    </message>
    <message>
        <source>не закрыта строка (нет кавычки)</source>
        <translation>string not closed (no quotation mark)</translation>
    </message>
    <message>
        <source>ожидался объект в фигурных скобках</source>
        <translation>an object in curly braces was expected</translation>
    </message>
    <message>
        <source>слишком глубокая вложенность</source>
        <translation>nesting too deep</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>лишний текст после конца данных</source>
        <translation>extra text after the end of the data</translation>
    </message>
    <message>
        <source>ошибка в записи JSON</source>
        <translation>error in the JSON text</translation>
    </message>
    <message>
        <source>%1; файл пропущен</source>
        <translation>%1; file skipped</translation>
    </message>
    <message>
        <source>формат %1 не тот (нужен %2)</source>
        <translation>wrong format %1 (%2 needed)</translation>
    </message>
    <message>
        <source>версия %1 не поддерживается (нужна %2)</source>
        <translation>version %1 is not supported (%2 needed)</translation>
    </message>
    <message>
        <source>нет списка %1; файл пропущен</source>
        <translation>no list %1; file skipped</translation>
    </message>
    <message>
        <source>английское название («nameEn») должно быть текстом</source>
        <translation>the English name (&quot;nameEn&quot;) must be a text</translation>
    </message>
    <message>
        <source>у правила %1 неизвестный член %2</source>
        <translation>rule %1 has an unknown member %2</translation>
    </message>
    <message>
        <source>у правила %1 «limit» и «ideal» должны быть числами от 0</source>
        <translation>rule %1: &quot;limit&quot; and &quot;ideal&quot; must be numbers of 0 or more</translation>
    </message>
    <message>
        <source>у правила %1 «ideal» должен быть не меньше «limit»</source>
        <translation>rule %1: &quot;ideal&quot; must not be less than &quot;limit&quot;</translation>
    </message>
    <message>
        <source>у правила %1 «ideal» должен быть не больше «limit»</source>
        <translation>rule %1: &quot;ideal&quot; must not be more than &quot;limit&quot;</translation>
    </message>
    <message>
        <source>значение правила %1 должно быть числом от 0</source>
        <translation>the value of rule %1 must be a number of 0 or more</translation>
    </message>
    <message>
        <source>неизвестный член %1</source>
        <translation>unknown member %1</translation>
    </message>
    <message>
        <source>нет названия («name»)</source>
        <translation>no name (&quot;name&quot;)</translation>
    </message>
    <message>
        <source>код («id») должен быть непустой строкой</source>
        <translation>the id (&quot;id&quot;) must be a non-empty text</translation>
    </message>
    <message>
        <source>нет правил («rules» в фигурных скобках)</source>
        <translation>no rules (&quot;rules&quot; in curly braces)</translation>
    </message>
    <message>
        <source>правило %1 неизвестно</source>
        <translation>unknown rule %1</translation>
    </message>
    <message>
        <source>нужны код («id») и название («name»)</source>
        <translation>an id (&quot;id&quot;) and a name (&quot;name&quot;) are needed</translation>
    </message>
    <message>
        <source>%1 должно быть положительным числом</source>
        <translation>%1 must be a positive number</translation>
    </message>
    <message>
        <source>«retroreflectionDeg» должно быть числом больше 0 и не больше 90</source>
        <translation>&quot;retroreflectionDeg&quot; must be a number above 0 and at most 90</translation>
    </message>
    <message>
        <source>код %1 уже занят</source>
        <translation>id %1 is taken already</translation>
    </message>
    <message>
        <source>%1: %2; пропущен</source>
        <translation>%1: %2; skipped</translation>
    </message>
    <message>
        <source>файл больше %1 байт; файл пропущен</source>
        <translation>file larger than %1 bytes; file skipped</translation>
    </message>
    <message>
        <source>не удалось прочитать файл; файл пропущен</source>
        <translation>could not read the file; file skipped</translation>
    </message>
    <message>
        <source>Файл %1, строка %2, столбец %3: %4</source>
        <translation>File %1, line %2, column %3: %4</translation>
    </message>
    <message>
        <source>Файл %1: %2</source>
        <translation>File %1: %2</translation>
    </message>
    <message>
        <source>профиль %1 не найден, взят %2 (%3)</source>
        <translation>profile %1 not found, using %2 (%3)</translation>
    </message>
    <message>
        <source>стандарт номера %1 не найден, взят %2 (%3)</source>
        <translation>plate standard %1 not found, using %2 (%3)</translation>
    </message>
    <message>
        <source>профиль %1</source>
        <translation>profile %1</translation>
    </message>
    <message>
        <source>стандарт %1</source>
        <translation>standard %1</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1: задан больше одного раза, взято последнее значение</source>
        <translation>%1: given more than once, the last value is taken</translation>
    </message>
    <message>
        <source>%1 должно быть непустым текстом</source>
        <translation>%1 must be a non-empty text</translation>
    </message>
    <message>
        <source>редакция («edition») задана без стандарта («standard»)</source>
        <translation>an edition (&quot;edition&quot;) is given without a standard (&quot;standard&quot;)</translation>
    </message>
    <message>
        <source>%1 должно быть списком пар [скорость, км/ч; кадров] по возрастанию скорости, скорость больше 0, кадров от 0</source>
        <translation>%1 must be a list of pairs [speed, km/h; frames] by rising speed, the speed above 0, the frames 0 or more</translation>
    </message>
    <message>
        <source>«headlightHeightM» должно быть числом от 0 до %1</source>
        <translation>&quot;headlightHeightM&quot; must be a number from 0 to %1</translation>
    </message>
    <message>
        <source>«beamTopDeg» должно быть числом от -%1 до %1</source>
        <translation>&quot;beamTopDeg&quot; must be a number from -%1 to %1</translation>
    </message>
    <message>
        <source>луч %1</source>
        <translation>beam %1</translation>
    </message>
    <message>
        <source>нет ни одного луча; фары взяты по умолчанию</source>
        <translation>no beam at all; the default headlights are taken</translation>
    </message>
</context>
<context>
    <name>CheckRows</name>
    <message numerus="yes">
        <source>%n правил</source>
        <translation>
            <numerusform>%n rule</numerusform>
            <numerusform>%n rules</numerusform>
        </translation>
    </message>
    <message>
        <source>больше пикселей на номере — длиннее фокусное расстояние или выше разрешение</source>
        <translation>more pixels on the plate: a longer focal length or a higher resolution</translation>
    </message>
    <message>
        <source>ниже камера или дальше зона</source>
        <translation>a lower camera or a farther zone</translation>
    </message>
    <message>
        <source>опора ближе к полосе или дальше зона</source>
        <translation>the pole nearer the lane or a farther zone</translation>
    </message>
    <message>
        <source>ниже камера, опора ближе к полосе или дальше зона</source>
        <translation>a lower camera, the pole nearer the lane or a farther zone</translation>
    </message>
    <message>
        <source>выдержка не длиннее %1 с</source>
        <translation>a shutter no longer than %1 s</translation>
    </message>
    <message>
        <source>короче выдержка</source>
        <translation>a shorter shutter</translation>
    </message>
    <message>
        <source>подсветка ближе к объективу</source>
        <translation>the illuminator nearer the lens</translation>
    </message>
    <message>
        <source>нет читаемого участка — %1</source>
        <translation>no readable stretch: %1</translation>
    </message>
    <message>
        <source>выше частота кадров или длиннее читаемый участок</source>
        <translation>a higher frame rate or a longer readable stretch</translation>
    </message>
    <message>
        <source>фокусировка на %1 м, диафрагма до %2</source>
        <translation>focus at %1 m, aperture up to %2</translation>
    </message>
    <message>
        <source>фокусировка на %1 м, диафрагма от %2 до %3</source>
        <translation>focus at %1 m, aperture from %2 to %3</translation>
    </message>
    <message>
        <source>фокусировка на %1 м, но и при ней зона резкой не будет ни с какой диафрагмой</source>
        <translation>focus at %1 m, but even then no aperture keeps the zone sharp</translation>
    </message>
    <message>
        <source>подсветка дальностью от %1 м</source>
        <translation>an illuminator reaching %1 m or more</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Ближняя</source>
        <translation>Near</translation>
    </message>
    <message>
        <source>Оптимальная</source>
        <translation>Optimum</translation>
    </message>
    <message>
        <source>Дальняя</source>
        <translation>Far</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 (читаемый участок)</source>
        <translation>%1 (readable stretch)</translation>
    </message>
    <message>
        <source>не менее %1 (лучше %2)</source>
        <translation>at least %1 (better %2)</translation>
    </message>
    <message>
        <source>не более %1 (лучше %2)</source>
        <translation>at most %1 (better %2)</translation>
    </message>
    <message>
        <source>не менее %1</source>
        <translation>at least %1</translation>
    </message>
    <message>
        <source>не более %1</source>
        <translation>at most %1</translation>
    </message>
    <message>
        <source>Проверка установки: все правила в норме (%1 из %1).</source>
        <translation>Installation check: all rules pass (%1 of %1).</translation>
    </message>
    <message>
        <source>Проверка установки: не выполнено %1 из %2 (%3).</source>
        <translation>Installation check: %1 of %2 not met (%3).</translation>
    </message>
    <message>
        <source>Проверка установки: не выполнено %1 из %2 (%3); на пределе %4 (%5).</source>
        <translation>Installation check: %1 of %2 not met (%3); %4 marginal (%5).</translation>
    </message>
    <message>
        <source>Проверка установки: на пределе %1 из %2 (%3), остальные в норме.</source>
        <translation>Installation check: %1 of %2 marginal (%3), the rest pass.</translation>
    </message>
    <message>
        <source>вне кадра</source>
        <translation>out of frame</translation>
    </message>
    <message>
        <source>не более кружка нерезкости %1</source>
        <translation>at most the circle of confusion %1</translation>
    </message>
    <message>
        <source>не шире штриха</source>
        <translation>no wider than the stroke</translation>
    </message>
    <message>
        <source>не шире %1 штриха</source>
        <translation>no wider than %1 × the stroke</translation>
    </message>
    <message>
        <source>короче время считывания (камера с глобальным затвором) или меньше скорость в кадре</source>
        <translation>a shorter readout (a camera with a global shutter) or less speed across the frame</translation>
    </message>
    <message>
        <source>больше пикселей на номере — длиннее фокусное расстояние, выше разрешение или прогрессивная развёртка</source>
        <translation>more pixels on the plate: a longer focal length, a higher resolution or progressive scan</translation>
    </message>
    <message>
        <source>номер меньше в кадре — короче фокусное расстояние или дальше зона</source>
        <translation>a smaller plate in the frame: a shorter focal length or a farther zone</translation>
    </message>
    <message>
        <source>не менее %1 (при %2 км/ч)</source>
        <translation>at least %1 (at %2 km/h)</translation>
    </message>
    <message>
        <source>выше камера или ближе зона</source>
        <translation>a higher camera or a nearer zone</translation>
    </message>
</context>
<context>
    <name>Checks</name>
    <message>
        <source>Высота символа</source>
        <translation>Character height</translation>
    </message>
    <message>
        <source>пикс</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Толщина штриха</source>
        <translation>Stroke width</translation>
    </message>
    <message>
        <source>Ширина номера</source>
        <translation>Plate width</translation>
    </message>
    <message>
        <source>Плотность пикселей</source>
        <translation>Pixel density</translation>
    </message>
    <message>
        <source>пикс/м</source>
        <translation>px/m</translation>
    </message>
    <message>
        <source>Угол по вертикали</source>
        <translation>Vertical angle</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Угол по горизонтали</source>
        <translation>Horizontal angle</translation>
    </message>
    <message>
        <source>Сумма углов</source>
        <translation>Sum of angles</translation>
    </message>
    <message>
        <source>Смаз при движении</source>
        <translation>Motion blur</translation>
    </message>
    <message>
        <source>Угол наблюдения</source>
        <translation>Observation angle</translation>
    </message>
    <message>
        <source>Кадров на читаемом участке</source>
        <translation>Frames in the readable stretch</translation>
    </message>
    <message>
        <source>Пятно нерезкости</source>
        <translation>Blur spot</translation>
    </message>
    <message>
        <source>Расстояние до номера</source>
        <translation>Distance to the plate</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>нет такой точки на траектории</source>
        <translation>no such point on the track</translation>
    </message>
    <message>
        <source>номер вне кадра</source>
        <translation>the plate is out of frame</translation>
    </message>
    <message>
        <source>номер нерезкий</source>
        <translation>the plate is not sharp</translation>
    </message>
    <message>
        <source>номер дальше, чем светит подсветка</source>
        <translation>the plate is beyond the illuminator&apos;s range</translation>
    </message>
    <message>
        <source>нарушено правило «%1»</source>
        <translation>rule &quot;%1&quot; not met</translation>
    </message>
    <message numerus="yes">
        <source>%n кадров</source>
        <translation>
            <numerusform>%n frame</numerusform>
            <numerusform>%n frames</numerusform>
        </translation>
    </message>
    <message>
        <source>Читаемого участка нет: %1</source>
        <translation>No readable stretch: %1</translation>
    </message>
    <message>
        <source>Читаемого участка нет: в оптимальной точке %1</source>
        <translation>No readable stretch: at the optimum point %1</translation>
    </message>
    <message>
        <source>Читаемый участок %1–%2 м (путь %3 м): %4</source>
        <translation>Readable stretch %1–%2 m (path %3 m): %4</translation>
    </message>
    <message>
        <source>норма</source>
        <translation>pass</translation>
    </message>
    <message>
        <source>на пределе</source>
        <translation>marginal</translation>
    </message>
    <message>
        <source>не выполнено</source>
        <translation>fail</translation>
    </message>
    <message>
        <source>ближняя</source>
        <translation>near</translation>
    </message>
    <message>
        <source>оптимальная</source>
        <translation>optimum</translation>
    </message>
    <message>
        <source>дальняя</source>
        <translation>far</translation>
    </message>
    <message>
        <source>по расчёту</source>
        <translation>as calculated</translation>
    </message>
    <message>
        <source>%1 мм</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>%1–%2 мм</source>
        <translation>%1–%2 mm</translation>
    </message>
    <message>
        <source>чересстрочная</source>
        <translation>interlaced</translation>
    </message>
    <message>
        <source>прогрессивная</source>
        <translation>progressive</translation>
    </message>
    <message>
        <source>расчётная</source>
        <translation>as calculated</translation>
    </message>
    <message>
        <source>авто</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>нужно не менее %1</source>
        <translation>needs at least %1</translation>
    </message>
    <message>
        <source>нужно не более %1</source>
        <translation>needs at most %1</translation>
    </message>
    <message>
        <source>номер нерезкий: пятно %1 пикс (%2)</source>
        <translation>the plate is not sharp: a spot of %1 px (%2)</translation>
    </message>
    <message>
        <source>номер дальше, чем светит подсветка: %1 м (%2)</source>
        <translation>the plate is beyond the illuminator&apos;s reach: %1 m (%2)</translation>
    </message>
    <message>
        <source>смаз %1 пикс при %2 с (%3)</source>
        <translation>motion blur %1 px at %2 s (%3)</translation>
    </message>
    <message>
        <source>нарушено правило «%1»: %2 %3 (%4)</source>
        <translation>rule &quot;%1&quot; broken: %2 %3 (%4)</translation>
    </message>
    <message>
        <source>Номера читаются: %1–%2 м, %3 (нужно %4)</source>
        <translation>Plates are read: %1–%2 m, %3 (%4 needed)</translation>
    </message>
    <message>
        <source>Номера не читаются: %1</source>
        <translation>Plates are not read: %1</translation>
    </message>
    <message>
        <source>Номера не читаются: %1–%2 м, %3 (нужно %4); на краю участка %5</source>
        <translation>Plates are not read: %1–%2 m, %3 (%4 needed); at the stretch&apos;s end %5</translation>
    </message>
    <message>
        <source>Перекос строк</source>
        <translation>Row skew</translation>
    </message>
    <message>
        <source>Поворот номера</source>
        <translation>Plate rotation</translation>
    </message>
    <message>
        <source>Толщина горизонтального штриха</source>
        <translation>Horizontal stroke thickness</translation>
    </message>
    <message>
        <source>строк</source>
        <translation>rows</translation>
    </message>
    <message>
        <source>Ширина номера при чересстрочной развёртке</source>
        <translation>Plate width, interlaced scan</translation>
    </message>
    <message>
        <source>Высота номера</source>
        <translation>Plate height</translation>
    </message>
    <message>
        <source>Доля номера в ширине кадра</source>
        <translation>Plate share of the frame width</translation>
    </message>
    <message>
        <source>Фары: камера выше луча на %1°.</source>
        <translation>Headlights: the camera is %1° above the beam.</translation>
    </message>
    <message>
        <source>Фары слепят на ближней точке.</source>
        <translation>Headlights dazzle at the near point.</translation>
    </message>
    <message>
        <source>Фары слепят на оптимальной точке.</source>
        <translation>Headlights dazzle at the optimum point.</translation>
    </message>
    <message>
        <source>Фары слепят на дальней точке.</source>
        <translation>Headlights dazzle at the far point.</translation>
    </message>
    <message>
        <source>сзади</source>
        <translation>rear</translation>
    </message>
    <message>
        <source>спереди</source>
        <translation>front</translation>
    </message>
    <message>
        <source>Камера выше луча фар</source>
        <translation>Camera above the headlight beam</translation>
    </message>
</context>
<context>
    <name>Feasibility</name>
    <message>
        <source>Расчёт невозможен при этих значениях</source>
        <translation>No calculation is possible with these values</translation>
    </message>
    <message>
        <source>расчёт невозможен</source>
        <translation>no calculation</translation>
    </message>
    <message>
        <source>Границы карты должны быть конечными неотрицательными числами</source>
        <translation>The map&apos;s bounds must be finite numbers of 0 or more</translation>
    </message>
    <message>
        <source>Диапазон высоты H пуст: начало должно быть меньше конца</source>
        <translation>The height range H is empty: its start must be less than its end</translation>
    </message>
    <message>
        <source>Диапазон расстояния L пуст: начало должно быть меньше конца</source>
        <translation>The distance range L is empty: its start must be less than its end</translation>
    </message>
    <message>
        <source>Сетка карты должна быть от 1 до %1 клеток (столбцы x строки), задано %2x%3</source>
        <translation>The map grid must have 1 to %1 cells (columns x rows), %2x%3 given</translation>
    </message>
</context>
<context>
    <name>FrameImage</name>
    <message>
        <source>Кадр «%1» прочитан с ошибками (%2): часть изображения может быть испорчена, углы на ней отмечать нельзя.</source>
        <translation>The frame &quot;%1&quot; was read with errors (%2): part of the picture may be damaged; do not mark corners on it.</translation>
    </message>
</context>
<context>
    <name>InputFields</name>
    <message>
        <source>высота камеры над уровнем номера, м</source>
        <translation>camera height above the plate, m</translation>
    </message>
    <message>
        <source>Высота камеры над уровнем номера (H), м</source>
        <translation>Camera height above the plate (H), m</translation>
    </message>
    <message>
        <source>расстояние от опоры до номера по земле, м</source>
        <translation>ground distance from the pole to the plate, m</translation>
    </message>
    <message>
        <source>Расстояние от опоры до номера по земле (L), м</source>
        <translation>Ground distance from the pole to the plate (L), m</translation>
    </message>
    <message>
        <source>смещение траектории номера от опоры, м</source>
        <translation>offset of the plate&apos;s track from the pole, m</translation>
    </message>
    <message>
        <source>Смещение траектории номера от опоры (h), м</source>
        <translation>Offset of the plate&apos;s track from the pole (h), m</translation>
    </message>
    <message>
        <source>ширина полосы, м</source>
        <translation>lane width, m</translation>
    </message>
    <message>
        <source>Ширина полосы (B), м</source>
        <translation>Lane width (B), m</translation>
    </message>
    <message>
        <source>максимальная скорость, км/ч</source>
        <translation>top speed, km/h</translation>
    </message>
    <message>
        <source>Максимальная скорость (V), км/ч</source>
        <translation>Top speed (V), km/h</translation>
    </message>
    <message>
        <source>число кадров</source>
        <translation>number of frames</translation>
    </message>
    <message>
        <source>Число кадров (N)</source>
        <translation>Number of frames (N)</translation>
    </message>
    <message>
        <source>ширина изображения, пикс</source>
        <translation>image width, px</translation>
    </message>
    <message>
        <source>Разрешение изображения, пикс</source>
        <translation>Image resolution, px</translation>
    </message>
    <message>
        <source>высота изображения, пикс</source>
        <translation>image height, px</translation>
    </message>
    <message>
        <source>желаемое фокусное расстояние Fo, мм</source>
        <translation>wanted focal length Fo, mm</translation>
    </message>
    <message>
        <source>Желаемое фокусное расстояние (Fo), мм</source>
        <translation>Wanted focal length (Fo), mm</translation>
    </message>
    <message>
        <source>IP-камера (иначе аналоговая)</source>
        <translation>IP camera (else analog)</translation>
    </message>
    <message>
        <source>Тип камеры</source>
        <translation>Camera type</translation>
    </message>
    <message>
        <source>формат матрицы</source>
        <translation>sensor format</translation>
    </message>
    <message>
        <source>Формат матрицы</source>
        <translation>Sensor format</translation>
    </message>
    <message>
        <source>увеличенная зона распознавания</source>
        <translation>larger recognition zone</translation>
    </message>
    <message>
        <source>Увеличенная зона распознавания</source>
        <translation>Larger recognition zone</translation>
    </message>
    <message>
        <source>оптимизация для Fo</source>
        <translation>optimise for Fo</translation>
    </message>
    <message>
        <source>Оптимизация для Fo</source>
        <translation>Optimise for Fo</translation>
    </message>
    <message>
        <source>не показывать на схеме машину</source>
        <translation>do not show the car on the scheme</translation>
    </message>
    <message>
        <source>не показывать на схеме путь распознавания</source>
        <translation>do not show the recognition path on the scheme</translation>
    </message>
    <message>
        <source>не показывать на схеме дополнительную информацию</source>
        <translation>do not show extra information on the scheme</translation>
    </message>
    <message>
        <source>камера слева от машины</source>
        <translation>camera to the left of the car</translation>
    </message>
    <message>
        <source>Камера слева от машины</source>
        <translation>Camera to the left of the car</translation>
    </message>
    <message>
        <source>профиль программы распознавания: код или название (первый: basic)</source>
        <translation>recognizer profile: id or name (the first: basic)</translation>
    </message>
    <message>
        <source>имя</source>
        <translation>name</translation>
    </message>
    <message>
        <source>стандарт номера: ru, eu (ru)</source>
        <translation>plate standard: ru, eu (ru)</translation>
    </message>
    <message>
        <source>стандарт</source>
        <translation>standard</translation>
    </message>
    <message>
        <source>объектив, мм: 12 или вариофокальный 2.8-12 (по расчёту - F расчёта)</source>
        <translation>lens, mm: 12, or varifocal 2.8-12 (as calculated: the calculated F)</translation>
    </message>
    <message>
        <source>мм</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>развёртка: progressive или interlaced (interlaced для высоты 576, 288, 512, 256)</source>
        <translation>scan: progressive or interlaced (interlaced for heights 576, 288, 512, 256)</translation>
    </message>
    <message>
        <source>вид</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>выдержка камеры: 1/1000 или секунды (расчётная dt)</source>
        <translation>camera shutter: 1/1000 or seconds (the calculated dt)</translation>
    </message>
    <message>
        <source>выдержка</source>
        <translation>shutter</translation>
    </message>
    <message>
        <source>частота кадров камеры, кадр/с (25)</source>
        <translation>camera frame rate, frames/s (25)</translation>
    </message>
    <message>
        <source>число</source>
        <translation>number</translation>
    </message>
    <message>
        <source>диафрагменное число (1.6)</source>
        <translation>f-number (1.6)</translation>
    </message>
    <message>
        <source>глубина фокусировки по оптической оси, м (до оптимальной точки)</source>
        <translation>focus depth along the optical axis, m (to the optimum point)</translation>
    </message>
    <message>
        <source>дальность подсветки, м (0 - не проверять)</source>
        <translation>illuminator range, m (0: not checked)</translation>
    </message>
    <message>
        <source>расстояние от подсветки до объектива, м (не задано - угол наблюдения не проверяется)</source>
        <translation>distance from the illuminator to the lens, m (not set: the observation angle is not checked)</translation>
    </message>
    <message>
        <source>не выбран</source>
        <translation>not selected</translation>
    </message>
    <message>
        <source>аналоговая</source>
        <translation>analog</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>нужно 1/1000 или секунды, например 0.002; от 1/%1 до %2 с</source>
        <translation>needs 1/1000 or seconds, e.g. 0.002; from 1/%1 to %2 s</translation>
    </message>
    <message>
        <source>нужно фокусное расстояние в мм, например 12, или диапазон 2.8-12; не больше %1 мм</source>
        <translation>needs a focal length in mm, e.g. 12, or a range 2.8-12; at most %1 mm</translation>
    </message>
    <message>
        <source>нужно неотрицательное число не больше %1, например 2.8</source>
        <translation>needs a number of 0 or more, at most %1, e.g. 2.8</translation>
    </message>
    <message>
        <source>нужно положительное число не больше %1, например 2.8</source>
        <translation>needs a positive number of at most %1, e.g. 2.8</translation>
    </message>
    <message>
        <source>%1 и ещё %2</source>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>допустимый кружок нерезкости, пикс (толщина штриха)</source>
        <translation>allowed circle of confusion, px (the stroke width)</translation>
    </message>
    <message>
        <source>установленная камера из каталога: код или название (своя - по параметрам)</source>
        <translation>the installed camera from the catalogue: id or name (own: by the settings)</translation>
    </message>
    <message>
        <source>разрешение установленной камеры, пикс (как в главном окне)</source>
        <translation>the installed camera&apos;s resolution, px (as in the main window)</translation>
    </message>
    <message>
        <source>размер пикселя установленной камеры, мкм: 2.9 или 2.9x2.9 (по формату матрицы)</source>
        <translation>the installed camera&apos;s pixel size, µm: 2.9 or 2.9x2.9 (by the sensor format)</translation>
    </message>
    <message>
        <source>мкм</source>
        <translation>µm</translation>
    </message>
    <message>
        <source>активная область матрицы установленной камеры, мм: 5.57x3.13</source>
        <translation>the installed camera&apos;s sensor active area, mm: 5.57x3.13</translation>
    </message>
    <message>
        <source>оптический формат матрицы установленной камеры: 1/2.8 (16:9) или 1/3@4:3</source>
        <translation>the installed camera&apos;s optical sensor format: 1/2.8 (16:9) or 1/3@4:3</translation>
    </message>
    <message>
        <source>формат</source>
        <translation>format</translation>
    </message>
    <message>
        <source>нужен размер пикселя в мкм, например 2.9 или 2.9x2.9; от %1 до %2 мкм</source>
        <translation>a pixel size in µm is needed, e.g. 2.9 or 2.9x2.9; from %1 to %2 µm</translation>
    </message>
    <message>
        <source>нужна активная область ШИРИНАxВЫСОТА в мм, например 5.57x3.13; от %1 до %2 мм</source>
        <translation>an active area WIDTHxHEIGHT in mm is needed, e.g. 5.57x3.13; from %1 to %2 mm</translation>
    </message>
    <message>
        <source>нужно ШИРИНАxВЫСОТА в пикселях, например 1920x1080; от %1 до %2</source>
        <translation>WIDTHxHEIGHT in pixels is needed, e.g. 1920x1080; from %1 to %2</translation>
    </message>
    <message>
        <source>нужен оптический формат матрицы из таблицы, например 1/2.8 или 1/3@4:3</source>
        <translation>an optical sensor format from the table is needed, e.g. 1/2.8 or 1/3@4:3</translation>
    </message>
</context>
<context>
    <name>InputFile</name>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это именованный канал (FIFO), а не файл</source>
        <translation>it is a named pipe (FIFO), not a file</translation>
    </message>
    <message>
        <source>это устройство, а не файл</source>
        <translation>it is a device, not a file</translation>
    </message>
    <message>
        <source>это сокет, а не файл</source>
        <translation>it is a socket, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
</context>
<context>
    <name>Lanes</name>
    <message>
        <source>читается</source>
        <translation>readable</translation>
    </message>
    <message>
        <source>в потоке виден</source>
        <translation>seen in moving traffic</translation>
    </message>
    <message>
        <source>в потоке закрыт</source>
        <translation>hidden in moving traffic</translation>
    </message>
    <message>
        <source>в пробке виден</source>
        <translation>seen in a queue</translation>
    </message>
    <message>
        <source>в пробке закрыт</source>
        <translation>hidden in a queue</translation>
    </message>
</context>
<context>
    <name>PlatePose</name>
    <message>
        <source>левый верхний</source>
        <translation>top left</translation>
    </message>
    <message>
        <source>правый верхний</source>
        <translation>top right</translation>
    </message>
    <message>
        <source>правый нижний</source>
        <translation>bottom right</translation>
    </message>
    <message>
        <source>левый нижний</source>
        <translation>bottom left</translation>
    </message>
    <message>
        <source>Угол «%1» задан не числом</source>
        <translation>Corner &quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>Углы «%1» и «%2» совпадают</source>
        <translation>Corners &quot;%1&quot; and &quot;%2&quot; coincide</translation>
    </message>
    <message>
        <source>Три угла («%1», «%2», «%3») лежат на одной прямой</source>
        <translation>Three corners (&quot;%1&quot;, &quot;%2&quot;, &quot;%3&quot;) lie on one line</translation>
    </message>
    <message>
        <source>Стороны номера пересекаются: углы отмечены не по порядку (нужно: %1)</source>
        <translation>The plate&apos;s sides cross: the corners are marked out of order (needed: %1)</translation>
    </message>
    <message>
        <source>Четырёхугольник невыпуклый: так номер в кадре выглядеть не может</source>
        <translation>The quadrilateral is not convex: a plate cannot look like this in a frame</translation>
    </message>
    <message>
        <source>При таком порядке углов номер оказывается за камерой: отметьте углы по часовой стрелке (%1)</source>
        <translation>In this order of corners the plate is behind the camera: mark the corners clockwise (%1)</translation>
    </message>
    <message>
        <source>Номер оказывается за камерой: проверьте отмеченные углы</source>
        <translation>The plate comes out behind the camera: check the marked corners</translation>
    </message>
    <message>
        <source>нужно четыре угла «x,y» через «;» (%1), задано %2</source>
        <translation>needs four corners &quot;x,y&quot; separated by &quot;;&quot; (%1), %2 given</translation>
    </message>
    <message>
        <source>угол %1 (%2): нужно «x,y» с десятичной точкой, получено «%3»</source>
        <translation>corner %1 (%2): needs &quot;x,y&quot; with a decimal point, got &quot;%3&quot;</translation>
    </message>
    <message>
        <source>угол %1 (%2): «%3» не число (нужна десятичная точка)</source>
        <translation>corner %1 (%2): &quot;%3&quot; is not a number (a decimal point is needed)</translation>
    </message>
    <message>
        <source>Нужно четыре угла номера (%1), отмечено %2</source>
        <translation>Four plate corners are needed (%1), %2 marked</translation>
    </message>
    <message>
        <source>Камера не задана: нет разрешения, матрицы или фокусного расстояния</source>
        <translation>No camera set: no resolution, sensor or focal length</translation>
    </message>
    <message>
        <source>У стандарта номера нет размеров</source>
        <translation>The plate standard has no sizes</translation>
    </message>
    <message>
        <source>Кадр %1 пересчитан к разрешению камеры %2 (×%3 по ширине, ×%4 по высоте)</source>
        <translation>Frame %1 scaled to the camera&apos;s resolution %2 (×%3 across, ×%4 down)</translation>
    </message>
    <message>
        <source>Кадр %1 пересчитан к разрешению камеры %2 (×%3)</source>
        <translation>Frame %1 scaled to the camera&apos;s resolution %2 (×%3)</translation>
    </message>
    <message>
        <source>Соотношение сторон кадра не совпадает с камерой: проверьте разрешение</source>
        <translation>The frame&apos;s aspect ratio differs from the camera&apos;s: check the resolution</translation>
    </message>
    <message>
        <source>Положение номера по этим углам не находится: проверьте отмеченные углы</source>
        <translation>No plate position fits these corners: check the marked corners</translation>
    </message>
    <message>
        <source>пикс</source>
        <translation>px</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Ширина номера</source>
        <translation>Plate width</translation>
    </message>
    <message>
        <source>Высота символа</source>
        <translation>Character height</translation>
    </message>
    <message>
        <source>Расстояние до номера</source>
        <translation>Distance to the plate</translation>
    </message>
    <message>
        <source>Высота камеры над номером</source>
        <translation>Camera height above the plate</translation>
    </message>
    <message>
        <source>Расстояние вдоль дороги</source>
        <translation>Distance along the road</translation>
    </message>
    <message>
        <source>Смещение поперёк дороги</source>
        <translation>Offset across the road</translation>
    </message>
    <message>
        <source>Угол по вертикали</source>
        <translation>Vertical angle</translation>
    </message>
    <message>
        <source>Угол по горизонтали</source>
        <translation>Horizontal angle</translation>
    </message>
    <message>
        <source>Наклон камеры</source>
        <translation>Camera tilt</translation>
    </message>
    <message>
        <source>Завал горизонта</source>
        <translation>Horizon roll</translation>
    </message>
    <message>
        <source>Ошибка по углам</source>
        <translation>Corner error</translation>
    </message>
    <message>
        <source>Правило «%1» ≥ %2</source>
        <translation>Rule &quot;%1&quot; ≥ %2</translation>
    </message>
    <message>
        <source>Правило «%1» ≤ %2</source>
        <translation>Rule &quot;%1&quot; ≤ %2</translation>
    </message>
    <message>
        <source>неоднозначно</source>
        <translation>ambiguous</translation>
    </message>
    <message>
        <source>Угол «%1» (%2, %3) лежит вне кадра %4×%5: углы отмечаются на самом кадре</source>
        <translation>Corner &quot;%1&quot; (%2, %3) lies outside the %4×%5 frame: corners are marked on the frame itself</translation>
    </message>
    <message>
        <source>По этим углам камера оказывается ниже номера: проверьте отмеченные углы или возьмите кадр, где номер крупнее</source>
        <translation>By these corners the camera comes out below the plate: check the marked corners or take a frame where the plate is larger</translation>
    </message>
    <message>
        <source>не как в плане</source>
        <translation>not as planned</translation>
    </message>
</context>
<context>
    <name>PlateView</name>
    <message>
        <source>камера не задана: нет разрешения, матрицы или объектива</source>
        <translation>no camera set: no resolution, sensor or lens</translation>
    </message>
    <message>
        <source>на траектории номера нет такой точки</source>
        <translation>the plate&apos;s track has no such point</translation>
    </message>
</context>
<context>
    <name>Recalc</name>
    <message>
        <source>%1 - %2 м</source>
        <translation>%1 - %2 m</translation>
    </message>
    <message>
        <source>%1 - %2 - %3 м</source>
        <translation>%1 - %2 - %3 m</translation>
    </message>
</context>
<context>
    <name>SafeWrite</name>
    <message>
        <source>Нет места на диске</source>
        <translation>No space left on the disk</translation>
    </message>
    <message>
        <source>Нет доступа</source>
        <translation>Access denied</translation>
    </message>
    <message>
        <source>Файловая система только для чтения</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Файл не найден</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Папка не найдена</source>
        <translation>Folder not found</translation>
    </message>
    <message>
        <source>Это папка, а не файл</source>
        <translation>It is a folder, not a file</translation>
    </message>
    <message>
        <source>Файл слишком велик</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Открыто слишком много файлов</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Слишком много символических ссылок</source>
        <translation>Too many symbolic links</translation>
    </message>
    <message>
        <source>Файл занят</source>
        <translation>File is busy</translation>
    </message>
    <message>
        <source>Файл уже существует</source>
        <translation>File already exists</translation>
    </message>
    <message>
        <source>Читающая сторона канала закрыта</source>
        <translation>The reading end of the pipe is closed</translation>
    </message>
    <message>
        <source>Устройство недоступно</source>
        <translation>Device unavailable</translation>
    </message>
    <message>
        <source>Файл временно недоступен</source>
        <translation>File temporarily unavailable</translation>
    </message>
    <message>
        <source>Недопустимая операция с файлом</source>
        <translation>Invalid file operation</translation>
    </message>
    <message>
        <source>Недостаточно памяти</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Ошибка чтения</source>
        <translation>Read error</translation>
    </message>
    <message>
        <source>Не удалось открыть файл</source>
        <translation>Could not open the file</translation>
    </message>
    <message>
        <source>Не удалось заменить старый файл новым</source>
        <translation>Could not replace the old file with the new one</translation>
    </message>
    <message>
        <source>Время ожидания истекло</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>Ошибка записи</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>Файл «%1» не записан: %2</source>
        <translation>File &quot;%1&quot; not written: %2</translation>
    </message>
    <message>
        <source>Системная ошибка (код %1)</source>
        <translation>System error (code %1)</translation>
    </message>
    <message>
        <source>стандартный вывод</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>Канал никто не читает</source>
        <translation>No one reads the pipe</translation>
    </message>
</context>
<context>
    <name>SiteFile</name>
    <message>
        <source>не текст</source>
        <translation>not a text</translation>
    </message>
    <message>
        <source>%1: неизвестный элемент</source>
        <translation>%1: unknown item</translation>
    </message>
    <message>
        <source>не объект</source>
        <translation>not an object</translation>
    </message>
    <message>
        <source>нужно целое от %1 до %2</source>
        <translation>needs a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>нужно true или false</source>
        <translation>needs true or false</translation>
    </message>
    <message>
        <source>нужно фокусное расстояние в мм текстом, например «12» или «2.8-12»</source>
        <translation>needs a focal length in mm as text, e.g. &quot;12&quot; or &quot;2.8-12&quot;</translation>
    </message>
    <message>
        <source>нужно «progressive» или «interlaced»</source>
        <translation>needs &quot;progressive&quot; or &quot;interlaced&quot;</translation>
    </message>
    <message>
        <source>%1; проверка по кадру не прочитана</source>
        <translation>%1; the frame check is not read</translation>
    </message>
    <message>
        <source>нужен путь к кадру текстом</source>
        <translation>needs the frame&apos;s path as text</translation>
    </message>
    <message>
        <source>нужен размер кадра «ШxВ» в пикселях</source>
        <translation>needs the frame size &quot;WxH&quot; in pixels</translation>
    </message>
    <message>
        <source>нужны четыре угла текстом «x1,y1;x2,y2;x3,y3;x4,y4»</source>
        <translation>needs four corners as text &quot;x1,y1;x2,y2;x3,y3;x4,y4&quot;</translation>
    </message>
    <message>
        <source>нужно число</source>
        <translation>needs a number</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>ожидался объект в фигурных скобках</source>
        <translation>an object in curly braces was expected</translation>
    </message>
    <message>
        <source>это не файл площадки (нет «format»: «%1»)</source>
        <translation>not a site file (no &quot;format&quot;: &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>это не файл площадки (формат %1, нужен %2)</source>
        <translation>not a site file (format %1, %2 needed)</translation>
    </message>
    <message>
        <source>версия формата должна быть целым числом от 1</source>
        <translation>the format version must be a whole number from 1</translation>
    </message>
    <message>
        <source>файл записан более новой версией программы (формат %1, эта понимает %2): прочитано то, что понятно</source>
        <translation>the file was written by a newer version of the program (format %1, this one understands %2): what is understood is read</translation>
    </message>
    <message>
        <source>%1: задан больше одного раза, взято последнее значение</source>
        <translation>%1: given more than once, the last value is taken</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>нужно число метров от −%1 до %1</source>
        <translation>needs a number of metres from −%1 to %1</translation>
    </message>
    <message>
        <source>нужно число метров от 0 до %1</source>
        <translation>needs a number of metres from 0 to %1</translation>
    </message>
    <message>
        <source>нужен код класса машины текстом, например «truck»</source>
        <translation>needs a vehicle class id as text, e.g. &quot;truck&quot;</translation>
    </message>
    <message>
        <source>класс машины %1 не найден, взяты все классы</source>
        <translation>vehicle class %1 not found, all classes taken</translation>
    </message>
    <message>
        <source>нужно «ШИРИНАxВЫСОТА» в пикселях от %1 до %2, например «1920x1080»</source>
        <translation>&quot;WIDTHxHEIGHT&quot; in pixels from %1 to %2 is needed, e.g. &quot;1920x1080&quot;</translation>
    </message>
    <message>
        <source>нужно число метров от %1 до %2</source>
        <translation>needs a number of metres from %1 to %2</translation>
    </message>
    <message>
        <source>нужно число градусов от %1 до %2</source>
        <translation>needs a number of degrees from %1 to %2</translation>
    </message>
    <message>
        <source>нет такого часового пояса, взят системный</source>
        <translation>no such time zone, the system&apos;s is taken</translation>
    </message>
    <message>
        <source>нужно «left» или «right»</source>
        <translation>needs &quot;left&quot; or &quot;right&quot;</translation>
    </message>
    <message>
        <source>широта без долготы или долгота без широты, место не взято</source>
        <translation>latitude without longitude or longitude without latitude, the place is not taken</translation>
    </message>
    <message>
        <source>нужно front или rear</source>
        <translation>front or rear is needed</translation>
    </message>
</context>
<context>
    <name>Stats</name>
    <message>
        <source>%1 сек</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 мм</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 пикс</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>Фокусное расстояние (F)</source>
        <translation>Focal length (F)</translation>
    </message>
    <message>
        <source>Частота оцифровки (f)</source>
        <translation>Digitising rate (f)</translation>
    </message>
    <message>
        <source>Экспозиция (dt)</source>
        <translation>Exposure (dt)</translation>
    </message>
    <message>
        <source>Длина пути успешного распознавания (dL)</source>
        <translation>Recognition path length (dL)</translation>
    </message>
    <message>
        <source>Углы камеры относительно дороги</source>
        <translation>Camera angles to the road</translation>
    </message>
    <message>
        <source>Углы зрения камеры</source>
        <translation>Camera view angles</translation>
    </message>
    <message>
        <source>Оптимальное поле зрения (D)</source>
        <translation>Optimum field of view (D)</translation>
    </message>
    <message>
        <source>Ширина номера</source>
        <translation>Plate width</translation>
    </message>
    <message>
        <source>Вычисленные параметры:</source>
        <translation>Calculated values:</translation>
    </message>
</context>
<context>
    <name>SunGlare</name>
    <message>
        <source>солнце в кадре</source>
        <translation>sun in frame</translation>
    </message>
    <message>
        <source>солнце у края кадра</source>
        <translation>near the edge</translation>
    </message>
    <message>
        <source>номер против солнца</source>
        <translation>backlit</translation>
    </message>
    <message>
        <source>блик от номера</source>
        <translation>reflection</translation>
    </message>
    <message>
        <source>января</source>
        <translation>January</translation>
    </message>
    <message>
        <source>февраля</source>
        <translation>February</translation>
    </message>
    <message>
        <source>марта</source>
        <translation>March</translation>
    </message>
    <message>
        <source>апреля</source>
        <translation>April</translation>
    </message>
    <message>
        <source>мая</source>
        <translation>May</translation>
    </message>
    <message>
        <source>июня</source>
        <translation>June</translation>
    </message>
    <message>
        <source>июля</source>
        <translation>July</translation>
    </message>
    <message>
        <source>августа</source>
        <translation>August</translation>
    </message>
    <message>
        <source>сентября</source>
        <translation>September</translation>
    </message>
    <message>
        <source>октября</source>
        <translation>October</translation>
    </message>
    <message>
        <source>ноября</source>
        <translation>November</translation>
    </message>
    <message>
        <source>декабря</source>
        <translation>December</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message>
        <source>с %1 по %2, %3: %4</source>
        <translation>from %1 to %2, %3: %4</translation>
    </message>
    <message>
        <source>Солнце не мешает камере ни в один день года</source>
        <translation>The sun does not trouble the camera on any day of the year</translation>
    </message>
    <message>
        <source>Часов в год: %1</source>
        <translation>Hours a year: %1</translation>
    </message>
</context>
<context>
    <name>Validation</name>
    <message>
        <source>Пожалуйста, введите все параметры.</source>
        <translation>Please enter all the parameters.</translation>
    </message>
    <message>
        <source>Параметр H введен некорректно.</source>
        <translation>H is not valid.</translation>
    </message>
    <message>
        <source>Параметр L должен быть больше H.</source>
        <translation>L must be greater than H.</translation>
    </message>
    <message>
        <source>Параметр L введен некорректно.</source>
        <translation>L is not valid.</translation>
    </message>
    <message>
        <source>Параметр h введен некорректно.</source>
        <translation>h is not valid.</translation>
    </message>
    <message>
        <source>Параметр L должен быть больше h.</source>
        <translation>L must be greater than h.</translation>
    </message>
    <message>
        <source>Разрешение введено некорректно.</source>
        <translation>The resolution is not valid.</translation>
    </message>
    <message>
        <source>Параметр B введен некорректно.</source>
        <translation>B is not valid.</translation>
    </message>
    <message>
        <source>Параметр V введен некорректно.</source>
        <translation>V is not valid.</translation>
    </message>
    <message>
        <source>Параметр N введен некорректно.</source>
        <translation>N is not valid.</translation>
    </message>
    <message>
        <source>Параметр Fo введен некорректно.</source>
        <translation>Fo is not valid.</translation>
    </message>
</context>
<context>
    <name>VehicleData</name>
    <message>
        <source>%1; файл пропущен</source>
        <translation>%1; file skipped</translation>
    </message>
    <message>
        <source>ожидался объект в фигурных скобках</source>
        <translation>an object in curly braces was expected</translation>
    </message>
    <message>
        <source>формат %1 не тот (нужен %2)</source>
        <translation>wrong format %1 (%2 needed)</translation>
    </message>
    <message>
        <source>версия %1 не поддерживается (нужна %2)</source>
        <translation>version %1 is not supported (%2 needed)</translation>
    </message>
    <message>
        <source>нет списка «vehicles»</source>
        <translation>no list &quot;vehicles&quot;</translation>
    </message>
    <message>
        <source>неизвестный член %1</source>
        <translation>unknown member %1</translation>
    </message>
    <message>
        <source>нужны код («id») и название («name»)</source>
        <translation>an id (&quot;id&quot;) and a name (&quot;name&quot;) are needed</translation>
    </message>
    <message>
        <source>код («id») может содержать только латинские буквы, цифры, «-» и «_»</source>
        <translation>the id (&quot;id&quot;) may hold only Latin letters, digits, &quot;-&quot; and &quot;_&quot;</translation>
    </message>
    <message>
        <source>%1 должно быть числом больше 0 и не больше %2 м</source>
        <translation>%1 must be a number above 0 and at most %2 m</translation>
    </message>
    <message>
        <source>файл больше %1 байт</source>
        <translation>file larger than %1 bytes</translation>
    </message>
    <message>
        <source>не удалось прочитать файл</source>
        <translation>could not read the file</translation>
    </message>
    <message>
        <source>код %1 уже занят</source>
        <translation>id %1 is taken already</translation>
    </message>
    <message>
        <source>класс %1</source>
        <translation>class %1</translation>
    </message>
    <message>
        <source>%1: %2; пропущен</source>
        <translation>%1: %2; skipped</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1: задан больше одного раза, взято последнее значение</source>
        <translation>%1: given more than once, the last value is taken</translation>
    </message>
</context>
</TS>
